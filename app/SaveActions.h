// The saves of the run shown: "Save Graph and Text" (the text report, then the chart's picture),
// the PDF report and the spectrum files, and the save menu at the end of the save button. Each
// dialog opens in the folder last saved into for its kind of file, else the user's documents
// folder, and proposes a name from the project or the place and the class ("Palu-SD.pdf").
#pragma once

#include "results/Chart.h"
#include "results/Report.h"

#include <QString>

#include <functional>

class QToolButton;
class QWidget;

namespace kev {

class ChartImage;
class Prompts;
class WindowSession;
struct RunResult;
struct SaveDialogAnswer;
struct SaveDialogRequest;

class SaveActions {
public:
    // The saves read the run shown from `session` and the chart from `chart`; the chart's saves
    // go into the menu of `saveMenu`. Each refuses, with a message, while `shownIsCurrent` says
    // that the results shown do not belong to the input on screen.
    SaveActions(QWidget* window, Prompts& prompts, const WindowSession& session, ChartImage& chart,
                QToolButton* saveMenu, std::function<bool()> shownIsCurrent);

    // The report as `reportText` holds it, then the chart's picture: drawn anew as a drawing
    // from the run shown when `chartDrawn`, else as the bitmap shows it.
    void saveGraphAndText(const QString& reportText, bool chartDrawn, ChartCurves curves);
    // The PDF report of the run shown, with what `print` adds; before any run, tells that there
    // is nothing to save.
    void savePdf(const ReportPrint& print, ChartCurves curves);
    // The spectrum of the run shown, in the format of the file type chosen.
    void saveSpectrum();

private:
    // Writes a file of the run shown to the path the user chose in the dialog of `request`, and
    // tells a failure; before any run, tells that there is nothing to save.
    using Writer = std::function<bool(const QString& path, const QString& filter,
                                      const RunResult& run, QString& error)>;
    void saveShownRun(const SaveDialogRequest& request, QString& lastFolder, const Writer& write);
    // Asks for a file by `request`, in `lastFolder`: the answer's path has the chosen type's
    // suffix, and its folder is kept in `lastFolder`; it is empty when the user chose no file.
    SaveDialogAnswer askSavePath(const SaveDialogRequest& request, QString& lastFolder);
    // The name a dialog proposes, with `suffix`, in `lastFolder` or the documents folder.
    QString proposedPath(const QString& lastFolder, const QString& suffix) const;
    // False, with the message shown, while the results shown answer another input.
    bool shownIsCurrent();

    QWidget* window_;
    Prompts& prompts_;
    const WindowSession& session_;
    ChartImage& chart_;
    std::function<bool()> shownIsCurrent_;
    // The folders last saved into, per kind of file.
    QString lastReportFolder_;
    QString lastPictureFolder_;
    QString lastPdfFolder_;
    QString lastSpectrumFolder_;
};

} // namespace kev
