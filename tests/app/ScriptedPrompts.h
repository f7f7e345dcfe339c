// Answers the window's messages and dialogs from a script, and remembers what was asked.
#pragma once

#include "app/Prompts.h"
#include "results/ProjectBlock.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace kev::test {

class ScriptedPrompts : public Prompts {
public:
    void message(QWidget*, const QString& text) override { messages << text; }
    QString saveFileName(QWidget*, const SaveDialogRequest& request) override {
        requests << request;
        // An empty answer, or none left, is a cancelled dialog.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    // The file type is the one given with the answer, else the one the dialog proposes.
    SaveDialogAnswer saveFile(QWidget* parent, const SaveDialogRequest& request) override {
        const QString filter =
            filterAnswers.isEmpty() ? request.selectedFilter : filterAnswers.takeFirst();
        return {saveFileName(parent, request), filter};
    }

    QString openFileName(QWidget*, const QString&, const QStringList&) override {
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    // Folder and text dialogs take their answers from `answers` too.
    QString existingFolder(QWidget*, const QString& title) override {
        asked << title;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString textLine(QWidget*, const QString& title, const QString&, const QString&) override {
        asked << title;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    // Unsaved changes: the answers in turn, then Discard; the questions asked.
    UnsavedAnswer unsavedChanges(QWidget*, const QString& text) override {
        unsavedAsked << text;
        return unsavedAnswers.isEmpty() ? UnsavedAnswer::Discard : unsavedAnswers.takeFirst();
    }
    // The project dialog answers `projectAnswer`, or is cancelled without one.
    bool editProject(QWidget*, ProjectBlock& project) override {
        if (!projectAnswer)
            return false;
        project = *projectAnswer;
        return true;
    }

    QStringList messages;
    QStringList unsavedAsked;
    QList<UnsavedAnswer> unsavedAnswers;
    std::optional<ProjectBlock> projectAnswer;
    QStringList openAnswers;
    QStringList asked; // the titles of the folder and text dialogs
    QStringList answers;
    QStringList filterAnswers;
    QList<SaveDialogRequest> requests;
};

} // namespace kev::test
