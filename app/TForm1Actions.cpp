// The window's actions that hand a run or the data to a file, the clipboard or a dialog: the
// saves of the run shown and the chart's menu, the chart emptied, the logo's note, the place list's
// export and the installing of a grid.
#include "app/TForm1.h"

#include "app/ChartImage.h"
#include "app/GridInstallDialog.h"
#include "app/InformationSheets.h"
#include "app/Prompts.h"
#include "app/RunDisplay.h"
#include "app/SaveActions.h"
#include "app/SaveDialogs.h"
#include "data/Version.h"
#include "location/PlaceListExport.h"
#include "render/Utf8Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

namespace kev {

void TForm1::btnSaveClick() {
    saves_->saveGraphAndText(Memo1->toPlainText(), display_->chartDrawn(), chartCurves());
}

void TForm1::SavePdf1Click() {
    saves_->savePdf(reportPrint(), chartCurves());
}

void TForm1::SaveSpectrum1Click() {
    saves_->saveSpectrum();
}

void TForm1::CopytoClipboard1Click() {
    if (shownSheet() != u"TabSpektra")
        return;
    if (!shownIsCurrent()) {
        prompts_.message(this, staleResultsMessage());
        return;
    }
    QGuiApplication::clipboard()->setImage(ImgRsg->bitmap());
}

void TForm1::btnClrscrClick() {
    display_->resetChart();
    ImgRsg->update();
}

void TForm1::Image11Click() {
    // The project has no home page yet; the logo tells what the program is and rests on.
    prompts_.message(this, tr("KEV2021 %1\nSpektrum respons desain menurut SNI 1726:2019 untuk "
                              "situs di Indonesia.\nLisensi: MIT.\n\n%2")
                               .arg(QString::fromLatin1(kVersion),
                                    resourceText(QStringLiteral(":/text/data-sources.txt"))));
}

void TForm1::btnConvertClick() {
    std::string error;
    if (exportPlaceList(config_.dataDir / kExportInputName, config_.dataDir / kExportOutputName,
                        error) != WriteStatus::Written)
        prompts_.message(this, fromUtf8(error));
}

void TForm1::btnDataHazardClick() {
    GridInstallDialog(this, prompts_, config_.userDataDir).run();
}

} // namespace kev
