#include "app/TForm1.h"

#include "app/InformationSheets.h"
#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/OfflineMapData.h"
#include "app/PlaceCompleter.h"
#include "app/SitePicker.h"
#include "render/Utf8Text.h"

#include <QLineEdit>
#include <QPointer>

// The map sheet of TForm1: its wiring to the site picking and the handlers of the place box, the
// coordinates' boxes and the map.

namespace kev {

void TForm1::createMapSheet() {
    MapSheet1 = new MapSheet(onlineMap(), config_.withBrowser);
    addCaptionedTab(PageControl1, MapSheet1, QT_TRANSLATE_NOOP("kev::Sheets", "Lokasi"));
    edURL = MapSheet1->edURL;
    btnURL = MapSheet1->btnURL;
    WebBrowser1 = MapSheet1->WebBrowser1;
    connect(WebBrowser1, &MapBrowser::updateCommands, this,
            [this] { WebBrowser1CommandStateChange(-1); });
    connect(WebBrowser1, &MapBrowser::calculateRequested, this, &TForm1::WebBrowser1DblClick);
    picker_ = new SitePicker(*SitePanel1, *places_, *WebBrowser1, session_.data, this);
    // The offline map shows the places and the grid as FormCreate has loaded them.
    WebBrowser1->setOfflineMapData([this] {
        const LoadedData& data = session_.data;
        return offlineMapData(data.placeList, data.TABKOTA,
                              data.gridLoaded ? &data.TABVAL : nullptr, config_.gridIdentity);
    });
}

void TForm1::CBLokasiClick(int index) {
    if (index <= 0 || !PlaceTable::contains(index))
        return;
    picker_->showPlaceSite(index);
    const KotaRec& place = session_.data.TABKOTA[index];
    showSheet(u"TabLokasi");
    MapSheet1->showPlace(place.lintang, place.bujur);
}

void TForm1::EdKoordinatEdited() {
    places_->clear();
}

void TForm1::btnBrowseClick() {
    MapSheet1->browse(toUtf8(EdBujur->text()), toUtf8(EdLintang->text()));
}

void TForm1::WebBrowser1CommandStateChange(int Command) {
    if (Command != -1)
        return;
    picker_->readPickedPoint();
}

void TForm1::WebBrowser1DblClick() {
    // The reading of the picked point goes ahead of the run in the page's queue of scripts.
    WebBrowser1CommandStateChange(-1);
    QPointer<TForm1> alive(this);
    WebBrowser1->readInputs([alive](const std::vector<PageInput>&) {
        if (alive)
            alive->btnHitungClick();
    });
}

} // namespace kev
