// A fresh start of the window, for StartBench: the program's own start (application, fonts with
// the logos and the grid read aside, the window with the place table read aside, show), then an
// exit as soon as the window is on screen ("exposed", the default) or, "free", as soon as the event
// loop is free once it is: two zero-timer round trips in a row answered after the first exposure,
// so that whatever the start-up queued for then (FormShow, its navigation) has run. "with" builds
// the window as the program does, its web map included (its engine is loaded only when the map
// sheet is first shown); "without" leaves the web map out. The floor is kevstart_bare, a bare Qt
// Widgets window. Runs offscreen unless told otherwise.
//
// Usage: kevstart_window DATA_DIR with|without [exposed|free]

#include "ExitOnExposure.h"
#include "app/Prompts.h"
#include "app/SitePanel.h"
#include "app/TForm1.h"
#include "render/Fonts.h"

#include <QApplication>
#include <QWindow>

#include <cstdlib>
#include <future>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4)
        return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QApplication application(argc, argv);
    // As the program: the logos and the grid read aside while the fonts are loaded, the place
    // table while the window is built.
    const kev::LogosReadAside logos;
    kev::StartupConfig config;
    config.dataDir = argv[1];
    config.withBrowser = std::string_view(argv[2]) == "with";
    std::future<kev::GridSession> gridOpening = std::async(std::launch::async, [&config] {
        kev::GridChoice choice;
        choice.identity = config.gridIdentity;
        choice.dir = config.dataDir;
        choice.proof = config.gridProof;
        return kev::loadChosenGrid(choice, config.gridCache, {});
    });
    kev::loadBundledFonts();
    config.openedGrid = gridOpening.get();
    kev::readPlacesAside(config);
    kev::TerminalPrompts prompts;
    kev::TForm1 form(config, prompts);
    if (form.FormCreate() != 0)
        return 1;
    kev::bench::ExitOnExposure exit(argc == 4 && std::string_view(argv[3]) == "free");
    form.winId(); // creates the window, to be watched before it is shown
    form.windowHandle()->installEventFilter(&exit);
    form.show();
    QApplication::exec();
    return 3; // closed without being exposed
}
