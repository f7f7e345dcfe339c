// Writing the report, the chart and the spectrum to the files the user chose, through the
// programs' one file writer: a failed write never destroys a file, a link's target is replaced, a
// read-only file is refused.
#pragma once

#include "results/CalculationRun.h"
#include "results/Chart.h"
#include "results/SpectrumFile.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <string_view>

namespace kev {

// The report as 8-bit text (Latin-1), lines ending in CR LF, no byte-order mark. A report holding
// a character Latin-1 lacks is not written: false, with the file's name and the character (and its
// code, "U+6771") in `error`. On failure returns false with the file's name and the system's text
// in `error`.
bool writeReportFile(const QString& path, const QString& text, QString& error);

// `text` (a job, a soil log, a building: UTF-8) to the file at `path`; false with the system's
// text in `error`.
bool writeTextFile(const QString& path, std::string_view text, QString& error);

// What the chart shows, to draw it again as a drawing: the run (null when the chart is blank),
// its labels, and the chart's size in logical pixels.
struct ChartShown {
    const RunResult* run = nullptr;
    const SiteRequest* labels = nullptr;
    QSize size;
    ChartCurves curves = ChartCurves::Design;
};

// The chart in the format its extension names: SVG drawn anew from `shown`; JPG/JPEG, PNG or BMP
// from `image`, PNG for any other.
bool writeChartFile(const QString& path, const QImage& image, const ChartShown& shown,
                    QString& error);

// The PDF report of the run, dated today, its chart with `curves`.
bool writePdfReportFile(const QString& path, const SiteRequest& labels, const RunResult& run,
                        ChartCurves curves, QString& error);

// The design curve (the MCER curve with `mcer`) of the run's class in `format`; for a run of all
// classes one file per class, named by classSpectrumPath. Stops at the first file that cannot be
// written.
bool writeSpectrumFiles(const QString& path, SpectrumFormat format, bool mcer,
                        const SiteRequest& labels, const RunResult& run, QString& error);

} // namespace kev
