// The floor of the window's start, for StartBench: a bare Qt Widgets window of the program's
// opening size, built the same way as kevstart_window (application, show, then an exit as soon
// as the window is on screen, or, "free", once the event loop is free after that), without the
// program's fonts, data or widgets. Runs offscreen unless told otherwise.
//
// Usage: kevstart_bare [exposed|free]

#include "ExitOnExposure.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 1 && argc != 2)
        return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1050, 584);
    kev::bench::ExitOnExposure exit(argc == 2 && std::string_view(argv[1]) == "free");
    window.winId(); // creates the window, to be watched before it is shown
    window.windowHandle()->installEventFilter(&exit);
    window.show();
    QApplication::exec();
    return 3; // closed without being exposed
}
