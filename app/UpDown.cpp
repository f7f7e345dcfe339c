#include "UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kev {

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), position_(position) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [arrow, button] :
         {std::pair{Qt::UpArrow, Button::Up}, std::pair{Qt::DownArrow, Button::Down}}) {
        auto* tool = new QToolButton(this);
        tool->setArrowType(arrow);
        tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        tool->setAutoRepeat(true);
        connect(tool, &QToolButton::clicked, this, [this, b = button] { step(b); });
        layout->addWidget(tool);
    }
    buddy_->setText(QString::number(position_));
}

void UpDown::step(Button button) {
    // A number typed into the box is where the next step starts.
    bool isNumber = false;
    const int typed = buddy_->text().trimmed().toInt(&isNumber);
    if (isNumber)
        position_ = std::clamp(typed, minimum_, maximum_);
    position_ = std::clamp(position_ + (button == Button::Up ? 1 : -1), minimum_, maximum_);
    buddy_->setText(QString::number(position_));
    emit clicked(button);
}

} // namespace kev
