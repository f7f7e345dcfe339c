/*
 * Completes a typed name to a list entry and keeps the box's index in step. Typing arrives through
 * textEdited, which Qt sends for user edits only, so texts set by the code here do not come back
 * as typing.
 */
#include "app/PlaceCompleter.h"

#include "data/PlaceTable.h"
#include "render/Utf8Text.h"

#include <QComboBox>
#include <QLineEdit>

namespace kev {

PlaceCompleter::PlaceCompleter(QComboBox* box, const std::vector<std::string>& placeList)
    : QObject(box), box_(box), placeList_(placeList) {
    box_->setCompleter(nullptr);
    // The box must already be editable, or it has no line edit.
    connect(box_->lineEdit(), &QLineEdit::textEdited, this, &PlaceCompleter::complete);
}

void PlaceCompleter::choose(int index) {
    if (box_->currentIndex() != index) {
        box_->setCurrentIndex(index);
        lastTyped_ = box_->currentText();
    }
}

void PlaceCompleter::clear() {
    box_->setCurrentIndex(-1);
    box_->setEditText(QString());
    lastTyped_.clear();
}

void PlaceCompleter::complete(const QString& typed) {
    // Deleting characters never completes again, or the deleted part would come straight back.
    const bool deleting = typed.size() < lastTyped_.size() && lastTyped_.startsWith(typed);
    lastTyped_ = typed;
    if (typed.isEmpty() || deleting)
        return;
    const int i = completePlaceIndex(placeList_, toUtf8(typed));
    if (i < 0)
        return;
    const QString entry = box_->itemText(i);
    // Compared before setCurrentIndex, which would make the two equal.
    const bool changed = i != box_->currentIndex();
    box_->setCurrentIndex(i);
    // The completed part stays selected, so that typing on replaces it.
    box_->lineEdit()->setText(entry);
    // "Ja" completed to "Jakarta" selects from position 2, 5 characters long.
    box_->lineEdit()->setSelection(static_cast<int>(typed.size()),
                                   static_cast<int>(entry.size() - typed.size()));
    if (changed)
        emit completed(i);
}

} // namespace kev
