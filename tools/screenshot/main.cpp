// kevscreenshot <data folder> <picture.png>: the window's picture for software centres and the
// package, taken from the program itself without a display. The window opens at its default
// size on the data of the folder, runs the default site for site class SD and shows the chart.

#include "app/Prompts.h"
#include "app/TForm1.h"
#include "render/Fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kevscreenshot <data folder> <picture.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kev::loadBundledFonts();

    kev::StartupConfig config;
    config.dataDir = argv[1];
    config.gridCache.inMemoryOnly = true; // the data folder is only read
    config.withBrowser = false;           // the chart is shown, not the map
    kev::TerminalPrompts prompts;         // the opening note goes to standard error
    kev::TForm1 form(config, prompts);
    if (form.FormCreate() != 0 || !form.gridLoaded()) {
        std::fprintf(stderr, "kevscreenshot: the data of %s cannot be loaded\n", argv[1]);
        return 1;
    }
    form.resize(1050, 584); // the default size
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.CBKelasSitus->setCurrentIndex(
        form.CBKelasSitus->findText(QStringLiteral("SD"), Qt::MatchStartsWith));
    form.btnHitungClick();
    form.showSheet(u"TabSpektra");
    QTest::qWait(200); // the chart follows the sheet's size
    const QImage picture = form.grab().toImage();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "kevscreenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
