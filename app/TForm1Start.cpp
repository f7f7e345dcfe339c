#include "app/TForm1.h"

#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/Prompts.h"
#include "app/SitePanel.h"
#include "app/StartupData.h"
#include "location/MapPage.h"

#include <QScreen>
#include <QWindow>

// The start of TForm1: the place list and the grid loaded, the last session's site, and the note
// shown once the window is on screen.

namespace kev {

namespace {

const char* const kFormShowNote = QT_TRANSLATE_NOOP(
    "kev::TForm1",
    "CATATAN: periksalah daerah dengan kontur yang lebih rapat dari 0,1 derajat; hasil "
    "interpolasi di sana dapat lebih kecil daripada nilai sebenarnya.");

} // namespace

int TForm1::FormCreate() {
    const int result = loadData();
    // The site of the last session, over the place list's empty box.
    restoreSite();
    return result;
}

int TForm1::loadData() {
    SitePanel1->clearPlaces();
    const auto answer = [](LoadStep step) { return step == LoadStep::Refused ? 1 : 0; };
    if (const LoadStep places = loadPlaceData(this, prompts_, config_, session_.data);
        places != LoadStep::Loaded)
        return answer(places);
    SitePanel1->showPlaces(session_.data.placeList);
    if (const LoadStep grid = loadGridData(this, prompts_, config_, session_.data);
        grid != LoadStep::Loaded)
        return answer(grid);
    // The map service's page with its key; without a key FormShow opens the offline map.
    if (onlineMap())
        WebBrowser1->loadHtml(QString::fromStdString(mapPageHtml(config_.mapKey)));
    return 0;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        // A screen of another pixel ratio: the chart is drawn again at the new one.
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::FormResize);
        // After the window is on screen, so that the note stands in front of it.
        QMetaObject::invokeMethod(this, &TForm1::FormShow, Qt::QueuedConnection);
    }
}

void TForm1::FormShow() {
    prompts_.message(this, tr(kFormShowNote));
    MapSheet1->showOpeningView();
}

} // namespace kev
