// KEV2021: the desktop program. Loads the data files from the working directory, then shows the
// main window until it is closed.

#include "Prompts.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The web map's engine shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KEV2021"));

    kev::DialogPrompts prompts;
    kev::TForm1 Form1(kev::StartupConfig{}, prompts);
    // A data file that fails its integrity check ends the program before the window is shown.
    if (Form1.FormCreate() != 0)
        return 1;
    Form1.show();
    return QApplication::exec();
}
