// Writing the report and the chart to the files the user chose. Both are written to a temporary
// file beside the target and renamed into place, so a failed write never destroys a file.
#pragma once

#include <QImage>
#include <QString>

namespace kev {

// The report as 8-bit text (Latin-1; other characters become '?'), lines ending in CR LF, no
// byte-order mark. On failure returns false with the system's text in `error`.
bool writeReportFile(const QString& path, const QString& text, QString& error);

// The chart in the format its extension names: JPG/JPEG, PNG or BMP; PNG for any other.
bool writeChartFile(const QString& path, const QImage& image, QString& error);

} // namespace kev
