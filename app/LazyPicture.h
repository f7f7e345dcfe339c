// A picture that fills its sheet, stretched without keeping its aspect ratio. The maps are large,
// so a picture is decoded only when its sheet is first shown, and only a copy scaled to what the
// screen can show is kept.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace kev {

class LazyPicture : public QWidget {
    Q_OBJECT
public:
    LazyPicture(const QString& source, QWidget* parent = nullptr);

    // The decoded picture; null until the sheet has been shown (or when the source is missing).
    const QImage& picture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString source_;
    QImage picture_;
    bool decoded_ = false;
};

} // namespace kev
