/*
 * Checks the options for the files written beside the report, and later draws and writes the chart
 * and the PDF. readFileOutputs() turns option texts into formats and sizes or a message.
 * writeDrawnFiles() then takes that result with a finished run, has the caller's draw function
 * make the bytes, and turns each write into an exit code.
 */
#include "FileOutputs.h"

#include "Kevcalc.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <ostream>

namespace kev {

namespace {

// The extension is compared in small letters, so "Site.PNG" gives a PNG. Only the last extension
// counts: "a.png.svg" is an SVG.
std::optional<RenderKind> chartKindOfPath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png")
        return RenderKind::ChartPng;
    if (extension == ".svg")
        return RenderKind::ChartSvg;
    if (extension == ".pdf")
        return RenderKind::ChartPdf;
    return std::nullopt;
}

// A side of "WxH": digits only, within the bounds.
std::optional<int> chartSide(std::string_view text) {
    int side = 0;
    // from_chars stops at the first character that is no digit, so `end` has to be compared with
    // the end of the text: "855px" would otherwise pass as 855. It also fails on a number too
    // large for int.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), side);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() ||
        side < kChartSideLeast || side > kChartSideMost)
        return std::nullopt;
    return side;
}

// The whole drawing is made in memory before the file is touched, so a failed drawing leaves an
// existing file as it was.
int writeDrawn(DrawFunction draw, RenderKind kind, int width, int height, const std::string& path,
               const RunRequest& request, const RunResult& run, std::ostream& err) {
    std::string bytes;
    std::string error;
    if (!draw(kind, width, height, request, run, bytes, error)) {
        err << "kevcalc: " << path << ": " << error << '\n';
        return kExitOutput;
    }
    const WriteStatus status = writeOutputFile(path, bytes, error);
    return writeExitCode(status, error, err);
}

} // namespace

// Stops at the first bad option, with its message in `error`. Options not given leave the defaults
// of FileOutputs in place.
std::optional<FileOutputs> readFileOutputs(const Options& options, std::string& error) {
    FileOutputs outputs;
    if (options.spectrumFormat) {
        const auto format = spectrumFormatFromName(*options.spectrumFormat);
        if (!format) {
            error = "kevcalc: --spectrum-format is csi or plain\n";
            return std::nullopt;
        }
        outputs.spectrumFormat = *format;
    }
    if (options.chart) {
        const auto kind = chartKindOfPath(*options.chart);
        if (!kind) {
            error = "kevcalc: --chart names a file ending in .png, .svg or .pdf\n";
            return std::nullopt;
        }
        outputs.chart = options.chart;
        outputs.chartKind = *kind;
    }
    if (options.chartSize) {
        const std::string& text = *options.chartSize;
        const std::size_t x = text.find('x');
        // For "855x520", x is 3 and the sides are "855" and "520". Without an "x" the height is
        // refused, and "855x520x1" fails because its second side is "520x1".
        const auto width = chartSide(std::string_view(text).substr(0, x));
        const auto height =
            x == std::string::npos ? std::nullopt : chartSide(std::string_view(text).substr(x + 1));
        if (!width || !height) {
            error = "kevcalc: --chart-size is WIDTHxHEIGHT in pixels, each from " +
                    std::to_string(kChartSideLeast) + " to " + std::to_string(kChartSideMost) +
                    ", as 855x520\n";
            return std::nullopt;
        }
        outputs.chartWidth = *width;
        outputs.chartHeight = *height;
    }
    outputs.pdf = options.pdf;
    return outputs;
}

// The chart comes first, and a failure ends the run of files: the PDF is then not written, and the
// chart's code is returned.
int writeDrawnFiles(const FileOutputs& outputs, DrawFunction draw, const RunRequest& request,
                    const RunResult& run, std::ostream& err) {
    if (outputs.chart)
        if (const int code = writeDrawn(draw, outputs.chartKind, outputs.chartWidth,
                                        outputs.chartHeight, *outputs.chart, request, run, err);
            code != kExitSuccess)
            return code;
    if (outputs.pdf)
        return writeDrawn(draw, RenderKind::ReportPdf, 0, 0, *outputs.pdf, request, run, err);
    return kExitSuccess;
}

// A refused target counts as a usage error, because nothing was changed; any other failure counts
// as lost output.
int writeExitCode(WriteStatus status, const std::string& error, std::ostream& err) {
    if (status == WriteStatus::Written)
        return kExitSuccess;
    err << "kevcalc: " << error << '\n';
    return status == WriteStatus::Refused ? kExitUsage : kExitOutput;
}

} // namespace kev
