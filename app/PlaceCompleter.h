// The place box's completion: a name typed into the box is completed to the first place of the
// list that starts with it, the completed part selected so that typing on replaces it.
#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QComboBox;

namespace kev {

class PlaceCompleter : public QObject {
    Q_OBJECT
public:
    // Completes what is typed into `box`, whose entries are the texts of `placeList` (which may
    // be filled later, but lives as long as the completer).
    PlaceCompleter(QComboBox* box, const std::vector<std::string>& placeList);

    // The place of list entry `index` is chosen: the box shows it.
    void choose(int index);
    // The site has no name: the box is emptied, as at the start.
    void clear();

signals:
    // Typing completed to another entry of the list.
    void completed(int index);

private:
    void complete(const QString& typed);

    QComboBox* box_;
    const std::vector<std::string>& placeList_;
    QString lastTyped_;
};

} // namespace kev
