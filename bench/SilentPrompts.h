// Messages and dialogs that answer nothing, for the window's benchmarks.
#pragma once

#include "app/Prompts.h"

namespace kev::bench {

class SilentPrompts : public Prompts {
public:
    void message(QWidget*, const QString&) override {}
    QString saveFileName(QWidget*, const SaveDialogRequest&) override { return {}; }
};

} // namespace kev::bench
