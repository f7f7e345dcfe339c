#include "app/TForm1.h"

#include "app/LateralForceSheet.h"
#include "app/LazySheet.h"
#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/Prompts.h"
#include "app/RunDisplay.h"
#include "app/SitePicker.h"
#include "app/WindowLanguage.h"
#include "render/Utf8Text.h"
#include "results/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The Hitung run of TForm1: the request read from the screen, its refusals and its showing, and
// the handlers that run it again.

namespace kev {

namespace {

// A run on a grid that did not load would compute from zeros; %1 is the failed file's error.
const char* const kGridNotLoadedMessage = QT_TRANSLATE_NOOP(
    "kev::TForm1", "Tidak ada yang dihitung: grid hazard tidak termuat seluruhnya.\n%1");

} // namespace

void TForm1::btnHitungClick() {
    // Entered values need no grid.
    if (!session_.data.gridLoaded && !CBInputManual->isChecked()) {
        prompts_.message(this,
                         tr(kGridNotLoadedMessage).arg(fromUtf8(session_.data.gridLoadFailure)));
        return;
    }
    if (refuseStaleClass())
        return;
    SiteRequest request = screenRequest();
    // The map moves to the site even when the run is refused; entered values name no site.
    if (!request.entered)
        MapSheet1->showSite(request.lonText, request.latText);
    // An empty box is named, before the request's reading would call it no number.
    if (const QString empty = emptyBoxMessage(); !empty.isEmpty()) {
        session_.refuse();
        clearShownRun();
        prompts_.message(this, empty);
        return;
    }
    const SiteRead read = readSiteRequest(std::move(request));
    const RunResult run = runCalculation(session_.data.TABVAL, read);
    // The class box shows the entry that was asked for, never a text that was not.
    CBKelasSitus->setCurrentIndex(run.Kelas);
    if (!session_.take(read.request, run)) {
        clearShownRun();
        prompts_.message(this, fromUtf8(refusalText(*run.refusal, windowLanguage())));
        return;
    }
    if (!read.request.entered)
        WebBrowser1->markSite({run.Lintang, run.Bujur});
    display_->show(run);
}

void TForm1::btnHitungPress() {
    btnHitungClick();
    // The result is shown: the chart, unless the report already is.
    if (session_.shownRun() && shownSheet() != u"TabResult")
        showSheet(u"TabSpektra");
}

QString TForm1::emptyBoxMessage() const {
    const bool entered = CBInputManual->isChecked();
    const struct {
        const QLineEdit* box;
        const char* name;
        bool asked;
    } boxes[] = {
        {EdBujur, QT_TR_NOOP("Bujur"), !entered},
        {EdLintang, QT_TR_NOOP("Lintang"), !entered},
        {edSs, "Ss", entered},
        {edS1, "S1", entered},
        {edTL, "TL", entered},
        {edTmax, "Tmax", true},
    };
    for (const auto& box : boxes)
        if (box.asked && box.box->text().trimmed().isEmpty())
            return tr("Kotak %1 kosong: ketikkan nilainya.").arg(tr(box.name));
    return {};
}

SiteRequest TForm1::screenRequest() const {
    SiteRequest request = SitePanel1->request();
    request.grid = config_.gridIdentity;
    const std::string typedPlace = request.placeText;
    request.placeText = placeNameOfText(session_.data.placeList, session_.data.placeNames,
                                        CBLokasi->currentIndex(), typedPlace);
    request.soil = SitePanel1->classFromLog();
    request.building = sheetBuilding();
    return request;
}

std::optional<BuildingTexts> TForm1::sheetBuilding() const {
    const LateralForceSheet* sheet = forceTab_->made();
    return sheet ? sheet->texts() : std::nullopt;
}

bool TForm1::shownIsCurrent() const {
    return session_.showsResultsOf(screenRequest());
}

void TForm1::clearShownRun() {
    display_->clear();
}

void TForm1::CBInputManualClick(bool checked) {
    SitePanel1->setEnteredValues(checked);
}

void TForm1::CBKategoriRisikoClick(int) {
    btnHitungClick();
}

void TForm1::LateralForceChanged() {
    const RunResult* shown = session_.shownRun();
    SiteTexts before = screenRequest();
    before.building = session_.labels().building;
    if (shown && session_.showsResultsOf(before))
        btnHitungClick();
    else
        forceSheet()->showRun(nullptr);
}

void TForm1::UDTmaxClick() {
    btnHitungClick();
}

} // namespace kev
