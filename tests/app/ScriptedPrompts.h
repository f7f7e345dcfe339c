// Answers the window's messages and dialogs from a script, and remembers what was asked.
#pragma once

#include "Prompts.h"

#include <QList>
#include <QStringList>

namespace kev::test {

class ScriptedPrompts : public Prompts {
public:
    void message(QWidget*, const QString& text) override { messages << text; }
    QString saveFileName(QWidget*, const SaveDialogRequest& request) override {
        requests << request;
        // An empty answer, or none left, is a cancelled dialog.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList messages;
    QStringList answers;
    QList<SaveDialogRequest> requests;
};

} // namespace kev::test
