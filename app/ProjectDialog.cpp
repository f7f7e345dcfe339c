/*
 * Builds a form from the table projectFieldLabels() and copies a ProjectBlock into and out of it.
 * Each table row holds a pointer to a member of the block, so the same walk over the table makes
 * the boxes, fills them and reads them back. The dialog keeps no block of its own: the boxes hold
 * the values until project() gathers them.
 */
#include "app/ProjectDialog.h"

#include "app/WindowLanguage.h"
#include "render/Utf8Text.h"
#include "results/ReportSources.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kev {

namespace {} // namespace

ProjectDialog::ProjectDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProjectDialog"));
    setWindowTitle(tr("Data Proyek"));
    // The field labels are the PDF report's, in the window's language.
    const bool english = windowLanguage() == Language::English;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto& labels = projectFieldLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QString label =
            QString::fromLatin1(english ? labels[i].english : labels[i].indonesian);
        // The note is told apart by its member pointer, not by its place in the table.
        if (labels[i].field == &ProjectBlock::note) {
            note = new QPlainTextEdit(this);
            note->setObjectName(QStringLiteral("edProjectNote"));
            // Tab moves on to the next box instead of typing a tab into the note.
            note->setTabChangesFocus(true);
            note->setMinimumHeight(fontMetrics().height() * 4);
            form->addRow(label, note);
            continue;
        }
        auto* line = new QLineEdit(this);
        // The number is the table row, which matches the index in `lines` only while the note
        // comes after the single-line fields.
        line->setObjectName(QStringLiteral("edProject%1").arg(i));
        line->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
        form->addRow(label, line);
        lines.push_back(line);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Batal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ProjectDialog::setProject(const ProjectBlock& project) {
    // Counts single-line boxes only: the note does not advance it. The walk must skip the same row
    // as the constructor, or texts land in the wrong boxes.
    std::size_t line = 0;
    for (const ProjectFieldLabel& label : projectFieldLabels()) {
        const QString text = fromUtf8(project.*label.field);
        if (label.field == &ProjectBlock::note)
            note->setPlainText(text);
        else
            lines[line++]->setText(text);
    }
}

ProjectBlock ProjectDialog::project() const {
    // Starts from a fresh block, so a field without a row in the table comes back with its default
    // value.
    ProjectBlock project;
    std::size_t line = 0;
    for (const ProjectFieldLabel& label : projectFieldLabels()) {
        if (label.field == &ProjectBlock::note)
            project.*label.field = toUtf8(note->toPlainText());
        else
            project.*label.field = toUtf8(lines[line++]->text());
    }
    return project;
}

} // namespace kev
