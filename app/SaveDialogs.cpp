#include "app/SaveDialogs.h"

#include <QFileInfo>

namespace kev {

namespace {

const QString kCsiFilter =
    QStringLiteral("Spectrum for ETABS, SAP2000, CSiBridge: $ header, T<TAB>Sa (*.txt)");
const QString kPlainFilter = QStringLiteral("Plain columns: T Sa (*.txt)");
const QString kMcerCsiFilter =
    QStringLiteral("MCER spectrum for ETABS, SAP2000, CSiBridge: $ header, T<TAB>Sa (*.txt)");
const QString kMcerPlainFilter = QStringLiteral("MCER spectrum, plain columns: T Sa (*.txt)");

} // namespace

const QString kNothingToSaveMessage =
    QStringLiteral("Nothing to save yet: compute a spectrum first with \"Hitung !\".");
const QString kStaleResultsMessage =
    QStringLiteral("Nothing is saved: the results shown are not those of the input on screen. "
                   "Compute them first with \"Hitung !\".");
const QString kSavePdfCaption = QStringLiteral("Save PDF\u2026");
const QString kSaveSpectrumCaption = QStringLiteral("Save spectrum\u2026");

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    return path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ? path : path + '.' + suffix;
}

SaveDialogRequest reportDialog(const QString& lastName) {
    const QString filter = QStringLiteral("Text Files (*.TXT)");
    return {QStringLiteral("Save the report"),
            lastName.isEmpty() ? QStringLiteral("KEV2018") : lastName,
            {filter},
            filter,
            QStringLiteral("TXT"),
            {}};
}

SaveDialogRequest pictureDialog(const QString& lastName) {
    const QStringList filters = {
        QStringLiteral("All pictures (*.jpg *.jpeg *.png *.bmp *.svg)"),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("JPEG Image File (*.jpg *.jpeg)"),
        QStringLiteral("PNG Image File (*.png)"),
        QStringLiteral("SVG Drawing (*.svg)"),
    };
    return {
        QStringLiteral("Save the chart"), lastName, filters, filters[2], QStringLiteral("JPG"), {}};
}

SaveDialogRequest pdfDialog(const QString& lastName) {
    const QString filter = QStringLiteral("PDF Document (*.pdf)");
    return {QStringLiteral("Save the report as PDF"),
            lastName.isEmpty() ? QStringLiteral("KEV2021.pdf") : lastName,
            {filter},
            filter,
            QStringLiteral("pdf"),
            {}};
}

SaveDialogRequest spectrumDialog(const QString& lastName, bool allClasses) {
    return {allClasses ? QStringLiteral("Save the spectra: one file per class, named by class")
                       : QStringLiteral("Save the spectrum"),
            lastName.isEmpty() ? QStringLiteral("spectrum.txt") : lastName,
            {kCsiFilter, kPlainFilter, kMcerCsiFilter, kMcerPlainFilter},
            kCsiFilter,
            QStringLiteral("txt"),
            {}};
}

SpectrumChoice spectrumChoiceOfFilter(const QString& filter) {
    return {filter == kPlainFilter || filter == kMcerPlainFilter ? SpectrumFormat::Plain
                                                                 : SpectrumFormat::Csi,
            filter == kMcerCsiFilter || filter == kMcerPlainFilter};
}

} // namespace kev
