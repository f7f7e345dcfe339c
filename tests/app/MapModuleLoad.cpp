// The map module as the program finds it: this program links the window's code but not the
// module, and is built beside it. Before the browser's view is asked for, none of the web engine
// is mapped; then the module is loaded from beside the program, makes the engine's view, and
// serves the offline map under the kevmap:// scheme it registered after the application object.
// Exit code 0 when all holds; each fault on standard error.

#include "app/MapBrowser.h"
#include "app/OfflineMapData.h"
#include "data/PlaceTable.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>

#include <cstdio>

namespace {

bool mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

int faults = 0;

void expect(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++faults;
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kev::MapBrowser browser(true);
    browser.setOfflineMapData([] { return kev::offlineMapData({}, kev::PlaceTable{}, nullptr); });
    browser.resize(400, 300);
    expect(!mapped("libQt6WebEngineCore"), "the engine is mapped before the view is asked for");
    expect(!mapped(kev::kMapModuleFile), "the module is mapped before the view is asked for");
    QSignalSpy ready(&browser, &kev::MapBrowser::offlineMapReady);
    browser.showOfflineMap({-6.175, 106.8167});
    browser.show();
    QWidget* view = browser.view();
    expect(view && view->inherits("QWebEngineView"), "no engine's view");
    expect(mapped(kev::kMapModuleFile), "the module beside the program was not loaded");
    expect(mapped("libQt6WebEngineCore"), "the engine is not mapped with the view");
    expect(ready.wait(60000), "the offline map was not drawn under kevmap://");
    return faults == 0 ? 0 : 1;
}
