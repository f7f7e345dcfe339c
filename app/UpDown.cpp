#include "app/UpDown.h"

#include "data/Routines.h"
#include "render/Utf8Text.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
        // Reached by the mouse; the keyboard steps with the arrow keys in the buddy box.
        tool->setFocusPolicy(Qt::NoFocus);
        connect(tool, &QToolButton::clicked, this, [this, b = button] { step(b); });
        layout->addWidget(tool);
    }
    buddy_->setText(QString::number(position_));
}

void UpDown::step(Button button) {
    const bool up = button == Button::Up;
    // The number shown is where the step starts, whole or not: up goes to the next whole number
    // above it (0.5 to 1, 6.5 to 7), down to the next below (6.5 to 6). Where the range leaves no
    // step that way, the number stays.
    if (const auto shown = tryStof(toUtf8(buddy_->text().trimmed()));
        shown && std::isfinite(*shown)) {
        const double next = std::clamp(up ? std::floor(*shown) + 1 : std::ceil(*shown) - 1,
                                       double(minimum_), double(maximum_));
        if (up ? next > *shown : next < *shown) {
            position_ = static_cast<int>(next);
            buddy_->setText(QString::number(position_));
        }
    } else {
        position_ = std::clamp(position_ + (up ? 1 : -1), minimum_, maximum_);
        buddy_->setText(QString::number(position_));
    }
    emit clicked(button);
}

} // namespace kev
