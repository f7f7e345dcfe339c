// The window's save dialogs for the text report, the chart, the PDF report and the spectrum files,
// and the texts they show.
#pragma once

#include "app/Prompts.h"
#include "results/SpectrumFile.h"

#include <QString>

namespace kev {

// Told when a save is asked for before any run has been shown.
extern const QString kNothingToSaveMessage;
// A save or copy while the input on screen is not the one the results shown answer.
extern const QString kStaleResultsMessage;
// The captions of the chart's menu entries that save the PDF and the spectrum.
extern const QString kSavePdfCaption;
extern const QString kSaveSpectrumCaption;

// `path` with `suffix` added when it has no extension of its own; an empty path stays empty.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// The text report, proposed as "KEV2018" as the window always has.
SaveDialogRequest reportDialog(const QString& lastName);
// The chart's picture: JPEG proposed, as the window always has; SVG beside the bitmaps.
SaveDialogRequest pictureDialog(const QString& lastName);
SaveDialogRequest pdfDialog(const QString& lastName);
// For a run of all classes the title tells that a file is written per class.
SaveDialogRequest spectrumDialog(const QString& lastName, bool allClasses);
// What the user chose with the spectrum dialog's file type: the format, and the design or the
// MCER curve.
struct SpectrumChoice {
    SpectrumFormat format = SpectrumFormat::Csi;
    bool mcer = false;
};
SpectrumChoice spectrumChoiceOfFilter(const QString& filter);

} // namespace kev
