#include "app/SaveDialogs.h"

#include "data/PlaceTable.h"
#include "data/Version.h"
#include "render/Utf8Text.h"
#include "results/WindowSession.h"
#include "seismic/SiteClass.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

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

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString defaultFileBase(const WindowSession& session) {
    const SiteRequest& shown = session.labels();
    QString base = fromUtf8(session.job.project().name);
    if (base.trimmed().isEmpty()) {
        // A place of the list without the marks after its name: "Palu (B) [..]" gives "Palu".
        base = fromUtf8(shown.placeText);
        base = base.left(base.indexOf(QRegularExpression(QStringLiteral("[\\[(]"))));
        if (base.trimmed() == QString::fromLatin1(kUserInputEntry))
            base.clear();
    }
    // Characters that file systems or their users do not take in a name.
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("-"));
    base = base.simplified();
    if (base.isEmpty())
        base = QString::fromLatin1(kProgramName);
    const RunResult* run = session.shownRun();
    if (run && run->classes.size() == 1 && run->Kelas >= kClassSA && run->Kelas <= kClassSE)
        base += u'-' + fromUtf8(siteClass(run->Kelas).code);
    return base;
}

SaveDialogRequest reportDialog(const QString& proposedName) {
    const QString filter = QStringLiteral("Text Files (*.TXT)");
    return {QStringLiteral("Save the report"),
            proposedName,
            {filter},
            filter,
            QStringLiteral("TXT"),
            {}};
}

SaveDialogRequest pictureDialog(const QString& proposedName) {
    const QStringList filters = {
        QStringLiteral("All pictures (*.jpg *.jpeg *.png *.bmp *.svg)"),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("JPEG Image File (*.jpg *.jpeg)"),
        QStringLiteral("PNG Image File (*.png)"),
        QStringLiteral("SVG Drawing (*.svg)"),
    };
    return {QStringLiteral("Save the chart"),
            proposedName,
            filters,
            filters[3],
            QStringLiteral("png"),
            {}};
}

SaveDialogRequest pdfDialog(const QString& proposedName) {
    const QString filter = QStringLiteral("PDF Document (*.pdf)");
    return {QStringLiteral("Save the report as PDF"),
            proposedName,
            {filter},
            filter,
            QStringLiteral("pdf"),
            {}};
}

SaveDialogRequest spectrumDialog(const QString& proposedName, bool allClasses) {
    return {allClasses ? QStringLiteral("Save the spectra: one file per class, named by class")
                       : QStringLiteral("Save the spectrum"),
            proposedName,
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
