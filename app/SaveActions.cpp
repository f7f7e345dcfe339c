/*
 * Takes each save from the check of the results, through the file dialog, to the writer. The PDF
 * and spectrum saves share saveShownRun and hand it their writing step as a function, while
 * saveGraphAndText runs two dialogs of its own. Both ways ask for paths through askSavePath, which
 * updates the folder passed by reference, so each kind of file remembers its own. Failed writes
 * are told through prompts_; a cancelled dialog brings no message.
 */
#include "app/SaveActions.h"

#include "app/ChartImage.h"
#include "app/Prompts.h"
#include "app/ResultFiles.h"
#include "app/SaveDialogs.h"
#include "app/WindowLanguage.h"
#include "results/WindowSession.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>

#include <utility>

namespace kev {

SaveActions::SaveActions(QWidget* window, Prompts& prompts, const WindowSession& session,
                         ChartImage& chart, QToolButton* saveMenu,
                         std::function<bool()> shownIsCurrent)
    : window_(window), prompts_(prompts), session_(session), chart_(chart),
      shownIsCurrent_(std::move(shownIsCurrent)) {
    saveMenu->addActions({chart.SavePdf1, chart.SaveSpectrum1});
}

// Wraps the callback of nearly the same name and adds the message. The saves call it before a
// dialog opens, so that nobody picks a file name in vain.
bool SaveActions::shownIsCurrent() {
    if (shownIsCurrent_())
        return true;
    prompts_.message(window_, staleResultsMessage());
    return false;
}

void SaveActions::saveGraphAndText(const QString& reportText, bool chartDrawn, ChartCurves curves) {
    if (!shownIsCurrent())
        return;
    const QString textPath =
        askSavePath(reportDialog(proposedPath(lastReportFolder_, QStringLiteral("TXT"))),
                    lastReportFolder_)
            .path;
    // Cancelling the first dialog skips only the text, and the picture is still offered. A failed
    // write of the text ends the whole save.
    if (!textPath.isEmpty()) {
        QString error;
        if (!writeReportFile(textPath, reportText, error)) {
            prompts_.message(window_, error);
            return;
        }
    }
    const QString picturePath =
        askSavePath(pictureDialog(proposedPath(lastPictureFolder_, QStringLiteral("png"))),
                    lastPictureFolder_)
            .path;
    if (picturePath.isEmpty())
        return;
    QString error;
    // A drawing speaks the window's language, as the chart shown does.
    SiteRequest labels = session_.labels();
    labels.print.chartLanguage = windowLanguage();
    // `shown` points to the local `labels`, which lives until the write is done. When the chart is
    // not drawn the run is null, so an SVG comes out as blank as the bitmap.
    const ChartShown shown{chartDrawn ? session_.shownRun() : nullptr, &labels, chart_.chartSize(),
                           curves};
    if (!writeChartFile(picturePath, chart_.bitmap(), shown, error))
        prompts_.message(window_, error);
}

void SaveActions::savePdf(const ReportPrint& print, ChartCurves curves) {
    saveShownRun(pdfDialog(proposedPath(lastPdfFolder_, QStringLiteral("pdf"))), lastPdfFolder_,
                 [&](const QString& path, const QString&, const RunResult& run, QString& error) {
                     SiteRequest labels = session_.labels();
                     // Replaces all print settings, the chart's language among them, so here the
                     // language comes from `print` and not from windowLanguage.
                     labels.print = print;
                     return writePdfReportFile(path, labels, run, curves, error);
                 });
}

void SaveActions::saveSpectrum() {
    // May be null here: it only chooses the dialog's caption, and saveShownRun looks for the run
    // again and tells when there is none.
    const RunResult* run = session_.shownRun();
    saveShownRun(
        spectrumDialog(proposedPath(lastSpectrumFolder_, QStringLiteral("txt")),
                       run && run->classes.size() > 1),
        lastSpectrumFolder_,
        [this](const QString& path, const QString& filter, const RunResult& shown, QString& error) {
            const SpectrumChoice choice = spectrumChoiceOfFilter(filter);
            return writeSpectrumFiles(path, choice.format, choice.mcer, session_.labels(), shown,
                                      error);
        });
}

// The order matters: stale results first, then a missing run, and only then the dialog. `write` is
// called before this returns, so the callers' lambdas may capture by reference.
void SaveActions::saveShownRun(const SaveDialogRequest& request, QString& lastFolder,
                               const Writer& write) {
    if (!shownIsCurrent())
        return;
    const RunResult* run = session_.shownRun();
    if (!run) {
        prompts_.message(window_, nothingToSaveMessage());
        return;
    }
    const SaveDialogAnswer answer = askSavePath(request, lastFolder);
    if (answer.path.isEmpty())
        return;
    QString error;
    if (!write(answer.path, answer.filter, *run, error))
        prompts_.message(window_, error);
}

SaveDialogAnswer SaveActions::askSavePath(const SaveDialogRequest& request, QString& lastFolder) {
    SaveDialogRequest asked = request;
    // The proposed name is a full path, and the dialog's folder is taken from it:
    // "/data/Palu-SD.pdf" opens in "/data".
    asked.folder = QFileInfo(request.proposedName).absolutePath();
    SaveDialogAnswer answer = prompts_.saveFile(window_, asked);
    // An empty path stays empty here, so a cancelled dialog can still be told from a chosen file
    // below.
    answer.path = withDefaultSuffix(answer.path, suffixForFilter(request, answer.filter));
    if (!answer.path.isEmpty()) {
        // A folder that is not there is no place to open the next dialog in.
        const QFileInfo folder(QFileInfo(answer.path).absolutePath());
        if (folder.isDir())
            lastFolder = folder.absoluteFilePath();
    }
    return answer;
}

// With "/data" as the last folder, a base of "Palu-SD" and the suffix "pdf", this gives
// "/data/Palu-SD.pdf".
QString SaveActions::proposedPath(const QString& lastFolder, const QString& suffix) const {
    const QString folder = lastFolder.isEmpty() ? documentsFolder() : lastFolder;
    return QDir(folder).filePath(defaultFileBase(session_) + u'.' + suffix);
}

} // namespace kev
