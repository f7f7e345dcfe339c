// An up-down control bound to an edit box: its arrows step the number in the box by whole numbers
// within a range.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kev {

class UpDown : public QWidget {
    Q_OBJECT
public:
    enum class Button { Up, Down };

    UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent = nullptr);

    int position() const { return position_; }
    // What an arrow click does: steps from the number the edit box shows (from the position when
    // it shows none), shows the new one, then tells.
    void step(Button button);

signals:
    void clicked(kev::UpDown::Button button);

private:
    QLineEdit* buddy_;
    int minimum_;
    int maximum_;
    int position_;
};

} // namespace kev
