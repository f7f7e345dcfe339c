/*
 * Turns the report, chart and spectrum of a run into bytes and passes them to writeOutputFile. The
 * content of each file is built whole in memory first, so a character or picture that cannot be
 * encoded is refused before its file is touched. Every save ends in writeTextFile, directly or
 * through writeBytes, and its false travels back to the caller with the reason in `error`.
 */
#include "app/ResultFiles.h"

#include "data/FileIO.h"
#include "render/ChartFiles.h"
#include "render/ReportPdf.h"
#include "render/Utf8Text.h"

#include <QFile>
#include <QFileInfo>

namespace kev {

namespace {

// The text report is 8-bit text, as it has always been; a character it cannot hold is named, never
// written as '?'.
const QString kBeyondLatin1Message = QStringLiteral(
    "%1: the text report (.TXT) is 8-bit text (Latin-1), which cannot hold the character '%2' "
    "(%3). The report was not saved: change that text, or save the PDF report, which holds it.");

// The view carries the size, so zero bytes inside a picture or PDF do not end the content early.
// It borrows from `bytes`, which must outlive the call.
bool writeBytes(const QString& path, const QByteArray& bytes, QString& error) {
    return writeTextFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

} // namespace

bool writeTextFile(const QString& path, std::string_view text, QString& error) {
    std::string systemError;
    if (writeOutputFile(QFile::encodeName(path).toStdString(), text, systemError) ==
        WriteStatus::Written)
        return true;
    // `error` is set only on failure; after a success it still holds what the caller put there.
    error = fromUtf8(systemError);
    return false;
}

bool writeReportFile(const QString& path, const QString& text, QString& error) {
    // Whole code points are checked, not UTF-16 units, so a character stored as a surrogate pair
    // is named as one. The first beyond 0xFF ends the save.
    for (const char32_t code : text.toUcs4()) {
        if (code > 0xFF) {
            // Padding fills up to four digits and cuts nothing: 0x101 gives "0101", 0x1F600 stays
            // "1F600".
            const QString hex = QString::number(code, 16).toUpper().rightJustified(4, u'0');
            // All three texts go into one arg call, so a file name that itself contains "%2" is
            // not filled in.
            error =
                kBeyondLatin1Message.arg(QFileInfo(path).fileName(), QString::fromUcs4(&code, 1),
                                         QStringLiteral("U+") + hex);
            return false;
        }
    }
    QString crlf = text;
    // Existing CR LF pairs become LF first, else the next step would double their CR: "a\r\nb\n"
    // turns into "a\nb\n", then "a\r\nb\r\n".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return writeBytes(path, crlf.toLatin1(), error);
}

bool writeChartFile(const QString& path, const QImage& image, const ChartShown& shown,
                    QString& error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // This branch leaves `image` unused and dereferences `shown.labels`, which must therefore not
    // be null.
    if (suffix == QLatin1String("svg"))
        return writeBytes(path, chartSvg(shown.size, *shown.labels, shown.run, shown.curves),
                          error);
    const char* format = "PNG";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        format = "JPG";
    else if (suffix == QLatin1String("bmp"))
        format = "BMP";
    QByteArray bytes;
    QString reason;
    if (!encodeBitmap(image, format, bytes, reason)) {
        error = path + QStringLiteral(": ") + reason;
        return false;
    }
    return writeBytes(path, bytes, error);
}

bool writePdfReportFile(const QString& path, const SiteRequest& labels, const RunResult& run,
                        ChartCurves curves, QString& error) {
    return writeBytes(path, reportPdf(labels, run, QDate::currentDate(), curves), error);
}

bool writeSpectrumFiles(const QString& path, SpectrumFormat format, bool mcer,
                        const SiteRequest& labels, const RunResult& run, QString& error) {
    const std::string chosen = QFile::encodeName(path).toStdString();
    for (const ClassResult& result : run.classes) {
        // A run of one class keeps the chosen path unchanged. Files already written stay when a
        // later class fails.
        const std::string file =
            run.classes.size() == 1 ? chosen : classSpectrumPath(chosen, result.Kelas);
        const std::string text = spectrumFileText(
            labels, mcer ? mcerSpectrumCurve(result) : designSpectrumCurve(result), format);
        if (!writeBytes(QFile::decodeName(QByteArray::fromStdString(file)),
                        QByteArray::fromStdString(text), error))
            return false;
    }
    return true;
}

} // namespace kev
