#include "Prompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include <cstdio>

namespace kev {

void DialogPrompts::message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarvelin 2021"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

QString DialogPrompts::saveFileName(QWidget* parent, const SaveDialogRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing an existing file is the dialog's plain job here, as the user chose its name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    dialog.selectNameFilter(request.selectedFilter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TerminalPrompts::message(QWidget*, const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

QString TerminalPrompts::saveFileName(QWidget*, const SaveDialogRequest&) {
    return {};
}

} // namespace kev
