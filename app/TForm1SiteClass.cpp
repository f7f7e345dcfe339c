// The site class of the window's runs: chosen in the class box, or taken from the soil log's sheet
// and followed while the log changes; SF, which has no spectrum, and a class the log no longer
// gives are refused with their notes.
#include "app/TForm1.h"

#include "app/Prompts.h"
#include "app/RunDisplay.h"
#include "app/SoilSheet.h"
#include "seismic/SiteClass.h"

#include <QComboBox>

namespace kev {

namespace {

const char* const kSFNote = QT_TRANSLATE_NOOP(
    "kev::TForm1", "Untuk Kelas Situs SF - Tanah Khusus, Spektrum Respons tidak dapat ditampilkan, "
                   "karena memerlukan test tambahan dan perhitungan khusus.");
const char* const kStaleLogClassMessage = QT_TRANSLATE_NOOP(
    "kev::TForm1",
    "Kelas situs dari log tanah tidak berlaku lagi: log tanah telah diubah dan tidak memberi "
    "kelas. Pilih kelas situs, atau lengkapi log dan tekan \"Gunakan kelas ini\".");

} // namespace

void TForm1::btnSoilUseClick(int Kelas) {
    SitePanel1->showClassSource(soilSheet()->classified());
    CBKelasSitus->setCurrentIndex(Kelas);
    if (Kelas == kClassSF) {
        session_.refuse();
        clearShownRun();
        prompts_.message(this, tr(kSFNote));
    } else {
        btnHitungClick();
    }
}

void TForm1::SoilLogChange() {
    if (!SitePanel1->classFollowsLog())
        return;
    const std::optional<SoilClassSource>& found = soilSheet()->classified();
    if (found) {
        btnSoilUseClick(found->classification.Kelas);
    } else {
        // The log no longer gives a class: the one in the box is not taken until one is chosen.
        SitePanel1->showClassSource(std::nullopt, true);
        session_.refuse();
        clearShownRun();
    }
    jobChanged();
}

bool TForm1::refuseStaleClass() {
    if (!SitePanel1->classStale())
        return false;
    prompts_.message(this, tr(kStaleLogClassMessage));
    return true;
}

void TForm1::CBKelasSitusClick(int index) {
    // A class chosen by hand no longer comes from the soil log.
    if (SitePanel1->classFollowsLog())
        SitePanel1->showClassSource(std::nullopt);
    // SF has no spectrum: its note says why, and a run would only refuse it again.
    if (index == kClassSF) {
        session_.refuse();
        clearShownRun();
        prompts_.message(this, tr(kSFNote));
        return;
    }
    btnHitungClick();
}

} // namespace kev
