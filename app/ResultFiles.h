// Writing the report and the chart to the files the user chose, through the programs' one file
// writer: a failed write never destroys a file, a link's target is replaced, a read-only file is
// refused.
#pragma once

#include <QImage>
#include <QString>

namespace kev {

// The report as 8-bit text (Latin-1; other characters become '?'), lines ending in CR LF, no
// byte-order mark. On failure returns false with the file's name and the system's text in `error`.
bool writeReportFile(const QString& path, const QString& text, QString& error);

// The chart in the format its extension names: JPG/JPEG, PNG or BMP; PNG for any other.
bool writeChartFile(const QString& path, const QImage& image, QString& error);

} // namespace kev
