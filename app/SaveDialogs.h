// The window's save dialogs for the text report, the chart, the PDF report and the spectrum files,
// and the texts they show.
#pragma once

#include "app/Prompts.h"
#include "results/SpectrumFile.h"

#include <QString>

#include <string_view>

namespace kev {

class WindowSession;

// The texts are in the window's language.
// Told when a save is asked for before any run has been shown.
QString nothingToSaveMessage();
// A save or copy while the input on screen is not the one the results shown answer.
QString staleResultsMessage();
// The captions of the chart's menu entries that save the PDF and the spectrum.
QString savePdfCaption();
QString saveSpectrumCaption();

// `path` with `suffix` added when it has no extension of its own; an empty path stays empty.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// Asks with `request` where to save, writes `text` (a job, a soil log, a building: UTF-8) there,
// with `suffix` added to a name without an extension when one is given, and says on `parent`
// what failed: the path written, empty when none was chosen or the file could not be written.
QString saveTextFileAs(QWidget* parent, Prompts& prompts, const SaveDialogRequest& request,
                       std::string_view text, const QString& suffix = QString());

// The user's documents folder, or the home folder where there is none.
QString documentsFolder();
// The name of the files of the run shown, without extension: the project's name, else the
// place's, else the program's, with the class's code for a run of one class ("Palu-SD").
QString defaultFileBase(const WindowSession& session);

// The dialogs propose `proposedName`, a path.
// The text report.
SaveDialogRequest reportDialog(const QString& proposedName);
// The chart's picture: PNG proposed; SVG beside the bitmaps.
SaveDialogRequest pictureDialog(const QString& proposedName);
SaveDialogRequest pdfDialog(const QString& proposedName);
// For a run of all classes the title tells that a file is written per class.
SaveDialogRequest spectrumDialog(const QString& proposedName, bool allClasses);
// What the user chose with the spectrum dialog's file type: the format, and the design or the
// MCER curve.
struct SpectrumChoice {
    SpectrumFormat format = SpectrumFormat::Csi;
    bool mcer = false;
};
SpectrumChoice spectrumChoiceOfFilter(const QString& filter);

} // namespace kev
