/*
 * Supplies the messages, captions, file types and proposed names of the save dialogs, and reads
 * the chosen spectrum type back. The source texts are Indonesian and are looked up through
 * translated at each call, so they follow the language in force. A file type is recognised by its
 * translated text alone: spectrumDialog offers the strings that spectrumChoiceOfFilter later
 * compares. The language must therefore stay the same from the building of that dialog to the
 * reading of its answer.
 */
#include "app/SaveDialogs.h"

#include "app/ResultFiles.h"
#include "data/PlaceTable.h"
#include "data/Version.h"
#include "render/Utf8Text.h"
#include "results/WindowSession.h"
#include "seismic/SiteClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kev {

namespace {

// The texts of the save dialogs, in the window's language.
QString translated(const char* source) {
    // The context must match the one in the QT_TRANSLATE_NOOP marks, since Qt looks a text up by
    // context and source together. Without a translation the source text itself comes back.
    return QCoreApplication::translate("kev::SaveDialogs", source);
}

// These four hold the untranslated sources, since the macro only marks a text for the translation
// tools. Each use must pass through translated; comparing a dialog's answer with the constant
// itself would fail in another language.
const char* const kCsiFilter = QT_TRANSLATE_NOOP(
    "kev::SaveDialogs", "Spektrum untuk ETABS, SAP2000, CSiBridge: kepala $, T<TAB>Sa (*.txt)");
const char* const kPlainFilter = QT_TRANSLATE_NOOP("kev::SaveDialogs", "Kolom polos: T Sa (*.txt)");
const char* const kMcerCsiFilter =
    QT_TRANSLATE_NOOP("kev::SaveDialogs",
                      "Spektrum MCER untuk ETABS, SAP2000, CSiBridge: kepala $, T<TAB>Sa (*.txt)");
const char* const kMcerPlainFilter =
    QT_TRANSLATE_NOOP("kev::SaveDialogs", "Spektrum MCER, kolom polos: T Sa (*.txt)");

} // namespace

QString nothingToSaveMessage() {
    return translated(QT_TRANSLATE_NOOP(
        "kev::SaveDialogs",
        "Belum ada yang dapat disimpan: hitunglah spektrum dahulu dengan \"Hitung !\"."));
}

QString staleResultsMessage() {
    return translated(QT_TRANSLATE_NOOP(
        "kev::SaveDialogs",
        "Tidak ada yang disimpan: hasil yang ditampilkan bukan hasil masukan di layar. "
        "Hitunglah dahulu dengan \"Hitung !\"."));
}

QString savePdfCaption() {
    return translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Simpan PDF\u2026"));
}

QString saveSpectrumCaption() {
    return translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Simpan spektrum\u2026"));
}

// "report" with "TXT" becomes "report.TXT", while "report.md" is kept. Whatever follows the last
// dot counts as a suffix. An empty path stays empty, so that a cancelled dialog does not turn into
// a file called ".TXT".
QString withDefaultSuffix(const QString& path, const QString& suffix) {
    return path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ? path : path + '.' + suffix;
}

// Returns the path written, with its suffix added, or an empty string both when the user cancels
// and when the write fails. Only the failure shows a message. An empty `suffix` leaves the path as
// chosen.
QString saveTextFileAs(QWidget* parent, Prompts& prompts, const SaveDialogRequest& request,
                       std::string_view text, const QString& suffix) {
    QString path = prompts.saveFileName(parent, request);
    if (!suffix.isEmpty())
        path = withDefaultSuffix(path, suffix);
    if (path.isEmpty())
        return {};
    QString error;
    if (!writeTextFile(path, text, error)) {
        prompts.message(parent, error);
        return {};
    }
    return path;
}

// The system may name a documents folder that does not exist; the home folder then takes its
// place.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Tries the project's name, then the place, then the program's name, and adds the class code when
// the run has a single class. The result has no folder and no suffix; those are added by the
// caller.
QString defaultFileBase(const WindowSession& session) {
    const SiteRequest& shown = session.labels();
    QString base = fromUtf8(session.job.project().name);
    if (base.trimmed().isEmpty()) {
        // A place of the list without the marks after its name: "Palu (B) [..]" gives "Palu".
        base = fromUtf8(shown.placeText);
        // Without a bracket indexOf gives -1, for which left returns the whole text, so a plain
        // "Palu" passes unchanged.
        base = base.left(base.indexOf(QRegularExpression(QStringLiteral("[\\[(]"))));
        // This entry of the list names no place, so it is dropped and the program's name stands in
        // below.
        if (base.trimmed() == QString::fromLatin1(kUserInputEntry))
            base.clear();
    }
    // Characters that file systems or their users do not take in a name.
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("-"));
    // Runs after the replacement, so a tab inside the name is already a '-', while spaces are
    // trimmed and their runs shortened: " Palu  A/B " gives "Palu A-B". A name of spaces alone
    // ends up empty and falls to the program's name.
    base = base.simplified();
    if (base.isEmpty())
        base = QString::fromLatin1(kProgramName);
    const RunResult* run = session.shownRun();
    // The range check comes before the siteClass lookup, so a class number outside SA to SE adds
    // no code. A run of several classes gets none either, as no single code would fit it.
    if (run && run->classes.size() == 1 && run->Kelas >= kClassSA && run->Kelas <= kClassSE)
        base += u'-' + fromUtf8(siteClass(run->Kelas).code);
    return base;
}

// The one filter is given both as the list and on its own, from the same translated string, so the
// two are equal.
SaveDialogRequest reportDialog(const QString& proposedName) {
    const QString filter = translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Berkas teks (*.TXT)"));
    return {translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Simpan laporan")),
            proposedName,
            {filter},
            filter,
            QStringLiteral("TXT"),
            {}};
}

SaveDialogRequest pictureDialog(const QString& proposedName) {
    const QStringList filters = {
        translated(
            QT_TRANSLATE_NOOP("kev::SaveDialogs", "Semua gambar (*.jpg *.jpeg *.png *.bmp *.svg)")),
        translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Bitmap (*.bmp)")),
        translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Gambar JPEG (*.jpg *.jpeg)")),
        translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Gambar PNG (*.png)")),
        translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Gambar SVG (*.svg)")),
    };
    // Index 3 is the PNG filter and belongs with the "png" suffix below. Whoever reorders the list
    // must adjust the index.
    return {translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Simpan grafik")),
            proposedName,
            filters,
            filters[3],
            QStringLiteral("png"),
            {}};
}

SaveDialogRequest pdfDialog(const QString& proposedName) {
    const QString filter = translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Dokumen PDF (*.pdf)"));
    return {translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Simpan laporan sebagai PDF")),
            proposedName,
            {filter},
            filter,
            QStringLiteral("pdf"),
            {}};
}

// `allClasses` changes only the caption, which then tells the user that one file per class will be
// written, named after the class; the filters and the suffix stay the same.
SaveDialogRequest spectrumDialog(const QString& proposedName, bool allClasses) {
    return {allClasses ? translated(QT_TRANSLATE_NOOP(
                             "kev::SaveDialogs",
                             "Simpan spektrum: satu berkas per kelas, dinamai menurut kelas"))
                       : translated(QT_TRANSLATE_NOOP("kev::SaveDialogs", "Simpan spektrum")),
            proposedName,
            {translated(kCsiFilter), translated(kPlainFilter), translated(kMcerCsiFilter),
             translated(kMcerPlainFilter)},
            translated(kCsiFilter),
            QStringLiteral("txt"),
            {}};
}

// The two answers are independent: the plain MCER filter gives Plain and true, the plain design
// filter Plain and false. A text that matches none of the four, an empty one included, gives the
// Csi format with the design curve.
SpectrumChoice spectrumChoiceOfFilter(const QString& filter) {
    return {filter == translated(kPlainFilter) || filter == translated(kMcerPlainFilter)
                ? SpectrumFormat::Plain
                : SpectrumFormat::Csi,
            filter == translated(kMcerCsiFilter) || filter == translated(kMcerPlainFilter)};
}

} // namespace kev
