// Everything in the window that waits on the user goes through one object, so that tests can
// answer it and never hang.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

namespace kev {

struct ProjectBlock;

// What the user answers when unsaved changes would be lost.
enum class UnsavedAnswer { Save, Discard, Cancel };

// What a save dialog shows.
struct SaveDialogRequest {
    QString title;
    QString proposedName; // the file name last chosen, or the default name
    QStringList filters;
    QString selectedFilter;
    QString defaultSuffix; // added to a name typed without an extension
    // Where the dialog opens for a proposed name without a folder: the folder saved into last;
    // empty, the working folder.
    QString folder;
};

// What the user chose in a save dialog: the path (empty when cancelled) and the file type.
struct SaveDialogAnswer {
    QString path;
    QString filter; // one of the request's filters
};

// The extension a name typed without one gets under `filter`: the request's default where the
// filter lists it, else the filter's first.
QString suffixForFilter(const SaveDialogRequest& request, const QString& filter);

class Prompts {
public:
    virtual ~Prompts() = default;
    // A modal message with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A modal save dialog; the chosen path, or an empty text when the user cancels.
    virtual QString saveFileName(QWidget* parent, const SaveDialogRequest& request) = 0;
    // A modal dialog that opens a file of one of `filters`; the chosen path, or an empty text when
    // the user cancels. A prompt without a person cancels.
    virtual QString openFileName(QWidget* parent, const QString& title,
                                 const QStringList& filters) {
        (void)parent;
        (void)title;
        (void)filters;
        return {};
    }
    // The same, with the file type the user chose; where a prompt offers no choice, the type
    // proposed.
    virtual SaveDialogAnswer saveFile(QWidget* parent, const SaveDialogRequest& request) {
        return {saveFileName(parent, request), request.selectedFilter};
    }
    // A modal dialog choosing a folder; the folder, or an empty text when the user cancels (and
    // where a prompt asks nobody).
    virtual QString existingFolder(QWidget* parent, const QString& title);
    // A modal dialog asking for one line of text, proposing `proposed`; the text, or an empty
    // text when the user cancels (and where a prompt asks nobody).
    virtual QString textLine(QWidget* parent, const QString& title, const QString& label,
                             const QString& proposed);
    // Asks whether to save unsaved changes before they are lost; a prompt without a person
    // discards them.
    virtual UnsavedAnswer unsavedChanges(QWidget* parent, const QString& text);
    // The project dialog (ProjectDialog) on `project`; false, `project` unchanged, when the user
    // cancels (and where a prompt asks nobody).
    virtual bool editProject(QWidget* parent, ProjectBlock& project);
};

// The real dialogs.
class DialogPrompts : public Prompts {
public:
    void message(QWidget* parent, const QString& text) override;
    QString saveFileName(QWidget* parent, const SaveDialogRequest& request) override;
    SaveDialogAnswer saveFile(QWidget* parent, const SaveDialogRequest& request) override;
    QString openFileName(QWidget* parent, const QString& title,
                         const QStringList& filters) override;
    QString existingFolder(QWidget* parent, const QString& title) override;
    QString textLine(QWidget* parent, const QString& title, const QString& label,
                     const QString& proposed) override;
    UnsavedAnswer unsavedChanges(QWidget* parent, const QString& text) override;
    bool editProject(QWidget* parent, ProjectBlock& project) override;

private:
    // The folder each open dialog, by its title, opened a file from last.
    QHash<QString, QString> openFolders_;
};

// For a run without a person at the screen: messages go to standard error, and every save
// dialog is cancelled.
class TerminalPrompts : public Prompts {
public:
    void message(QWidget* parent, const QString& text) override;
    QString saveFileName(QWidget* parent, const SaveDialogRequest& request) override;
};

} // namespace kev
