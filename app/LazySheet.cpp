#include "app/LazySheet.h"

#include <QVBoxLayout>

namespace kev {

LazySheet::LazySheet(const QString& name, std::function<QWidget*()> make,
                     std::function<void(QWidget&)> ready, QWidget* parent)
    : QWidget(parent), make_(std::move(make)), ready_(std::move(ready)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QWidget* LazySheet::sheet() {
    if (sheet_ || !make_)
        return sheet_;
    // Taken first: a call made while the sheet is being made makes no second one.
    const std::function<QWidget*()> make = std::move(make_);
    make_ = nullptr;
    sheet_ = make();
    // The sheet keeps its tab's name, as it did when it was the tab itself.
    sheet_->setObjectName(objectName());
    layout()->addWidget(sheet_);
    if (ready_) {
        const std::function<void(QWidget&)> ready = std::move(ready_);
        ready_ = nullptr;
        ready(*sheet_);
    }
    // Shown at once where the holder is: the layout would show it only at the next turn of the
    // event loop.
    if (isVisible())
        sheet_->show();
    return sheet_;
}

void LazySheet::showEvent(QShowEvent* event) {
    sheet();
    // The sheet fills the holder now, as a tab's sheet does when its tab is shown; while the
    // holder is being shown its layout would place the sheet only at the next turn of the loop.
    layout()->activate();
    QWidget::showEvent(event);
}

} // namespace kev
