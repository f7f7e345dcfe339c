/*
 * Carries out the window's questions in two ways: with modal Qt dialogs, or with fixed answers
 * where nobody is there to ask. The base class answers for a prompt that overrides nothing, as if
 * the user had cancelled or, for unsaved changes, had let them go. The save dialog keeps its
 * default extension in step with the chosen file type through suffixForFilter. The open dialog
 * remembers folders between calls, so its object has to be kept for that to work.
 */
#include "app/Prompts.h"

#include "app/ProjectDialog.h"
#include "app/SaveDialogs.h"
#include "data/Version.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace kev {

void DialogPrompts::message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramName), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

// For "Text (*.txt *.csv)" the patterns are "*.txt" and "*.csv". A default suffix of "csv" is
// listed and stays; "pdf" is not, so the first pattern without its "*." gives "txt". The last
// parenthesis is sought because the name before it may hold some too.
QString suffixForFilter(const SaveDialogRequest& request, const QString& filter) {
    // "Name (*.a *.b)": the patterns between the parentheses.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const QStringList patterns =
        filter.mid(open + 1).remove(QLatin1Char(')')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // With no parenthesis or no pattern the default stands, which also keeps constFirst below off
    // an empty list.
    if (open < 0 || patterns.isEmpty() ||
        patterns.contains(QStringLiteral("*.") + request.defaultSuffix, Qt::CaseInsensitive))
        return request.defaultSuffix;
    return patterns.constFirst().mid(2);
}

// The base class has saveFile call saveFileName; here it is the other way round. Both overrides
// must stay, or the two would call each other without end.
QString DialogPrompts::saveFileName(QWidget* parent, const SaveDialogRequest& request) {
    return saveFile(parent, request).path;
}

SaveDialogAnswer DialogPrompts::saveFile(QWidget* parent, const SaveDialogRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing an existing file is the dialog's plain job here, as the user chose its name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    dialog.selectNameFilter(request.selectedFilter);
    // Set by hand for the first filter, since the connection below is made only afterwards and
    // reports later choices.
    dialog.setDefaultSuffix(suffixForFilter(request, request.selectedFilter));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request](const QString& filter) {
                         // The references held by the lambda stay good because exec() returns
                         // before the dialog and the request go.
                         dialog.setDefaultSuffix(suffixForFilter(request, filter));
                     });
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    // Comes after setDirectory, so that a proposed name with a full path takes the dialog to its
    // own folder.
    dialog.selectFile(request.proposedName);
    // An accepted dialog without a file counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

// Folders are remembered by dialog title, so two dialogs with one title share a folder, and a
// title in another language starts again from the documents folder.
QString DialogPrompts::openFileName(QWidget* parent, const QString& title,
                                    const QStringList& filters) {
    // The folder this kind of file was opened from last, else the documents folder.
    const QString folder = openFolders_.value(title, documentsFolder());
    const QString path =
        QFileDialog::getOpenFileName(parent, title, folder, filters.join(QStringLiteral(";;")));
    // Cancelling keeps the remembered folder. Opening /data/a/b.csv stores /data/a.
    if (!path.isEmpty())
        openFolders_.insert(title, QFileInfo(path).absolutePath());
    return path;
}

QString Prompts::existingFolder(QWidget*, const QString&) {
    return {};
}

QString Prompts::textLine(QWidget*, const QString&, const QString&, const QString&) {
    return {};
}

QString DialogPrompts::existingFolder(QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title);
}

QString DialogPrompts::textLine(QWidget* parent, const QString& title, const QString& label,
                                const QString& proposed) {
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, proposed, &accepted);
    // An accepted but empty line is empty too, so a caller that tests isEmpty() treats it like a
    // cancel.
    return accepted ? text : QString();
}

void TerminalPrompts::message(QWidget*, const QString& text) {
    // The text goes through "%s", so a percent sign in it is printed and not read as a format.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The inherited saveFile then answers with an empty path but still the proposed filter, so the
// path is what tells of a cancel.
QString TerminalPrompts::saveFileName(QWidget*, const SaveDialogRequest&) {
    return {};
}

} // namespace kev

namespace kev {

// The job's dialogs: the question about unsaved changes and the project dialog.

UnsavedAnswer Prompts::unsavedChanges(QWidget*, const QString&) {
    // Lets a run with nobody to ask go on instead of stopping at the question.
    return UnsavedAnswer::Discard;
}

bool Prompts::editProject(QWidget*, ProjectBlock&) {
    return false;
}

UnsavedAnswer DialogPrompts::unsavedChanges(QWidget* parent, const QString& text) {
    // The buttons speak the question's language, the window's.
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kProgramName), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("kev::Prompts", "&Simpan"));
    box.button(QMessageBox::Discard)
        ->setText(QCoreApplication::translate("kev::Prompts", "&Jangan simpan"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("kev::Prompts", "&Batal"));
    box.exec();
    const QAbstractButton* answer = box.clickedButton();
    // Whatever is neither Save nor Discard, a null button included, becomes Cancel, so closing the
    // box never discards the changes.
    return answer == box.button(QMessageBox::Save)      ? UnsavedAnswer::Save
           : answer == box.button(QMessageBox::Discard) ? UnsavedAnswer::Discard
                                                        : UnsavedAnswer::Cancel;
}

// The dialog works on its own copy of the texts; `project` is written only after OK.
bool DialogPrompts::editProject(QWidget* parent, ProjectBlock& project) {
    ProjectDialog dialog(parent);
    dialog.setProject(project);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    project = dialog.project();
    return true;
}

} // namespace kev
