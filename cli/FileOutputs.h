// The files kevcalc writes besides its standard output: the spectrum in a format of the user's
// choice, the chart and the PDF report.
#pragma once

#include "cli/BatchOutput.h"
#include "cli/CommandLine.h"
#include "cli/DrawingProgram.h"
#include "data/FileIO.h"
#include "results/Chart.h"
#include "results/SpectrumFile.h"

#include <iosfwd>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The chart's size from --chart-size, each side from kChartSideLeast to kChartSideMost pixels.
inline constexpr int kChartSideLeast = 100;
inline constexpr int kChartSideMost = 8000;

// The name of standard output where a file is asked for.
inline constexpr std::string_view kStandardOutputName = "-";

// A file named on the command line: the option that names it and its path.
struct NamedFile {
    std::string option;
    std::string path;
};

// The one-line message, or nothing, for the first of `outputs` that is one of `inputs`: the same
// regular file (device and inode), by the same name, a symbolic link or a hard link. Standard
// input and output ("-"), outputs not there yet and inputs that are no regular file are not
// compared; --save-job may be the file --job reads (that saves the job).
std::optional<std::string> outputOverInput(const std::vector<NamedFile>& inputs,
                                           const std::vector<NamedFile>& outputs);

// The files that `options` reads (--csv, --soil, --job) and writes (--output, --spectrum,
// --chart, --pdf, --save-job).
std::vector<NamedFile> inputFiles(const Options& options);
std::vector<NamedFile> outputFiles(const Options& options);

// Checks, before anything is read or written, that no output named in `options` replaces an
// input and that --pdf-dir and --chart-dir name folders there to write into: false, with the
// one-line message in `error`, when one does not.
bool checkOutputTargets(const Options& options, std::string& error);

// The one-line message, or nothing, for a binary file that `options` send to standard output
// when it is a terminal (`terminal`): a PNG or PDF chart (--chart - with --chart-format png or
// pdf) or the PDF report (--pdf -), which a terminal cannot show and which would garble it,
// unless --output takes what goes to standard output. It names the option and says to redirect
// the output.
std::optional<std::string> binaryToTerminal(const Options& options, bool terminal);

// What --spectrum-format, --chart, --chart-size, --chart-format and --pdf ask for.
struct FileOutputs {
    SpectrumFormat spectrumFormat = SpectrumFormat::Csi;
    std::optional<std::string> chart;
    RenderKind chartKind = RenderKind::ChartPng; // by the chart file's extension
    int chartWidth = kDefaultChartWidth;
    int chartHeight = kDefaultChartHeight;
    std::optional<std::string> pdf;
    // A batch's folders of PDF reports and charts; the charts of the kind above.
    std::optional<std::string> pdfDir;
    std::optional<std::string> chartDir;
    // What the run reads: no file of a batch's folders may be one of them.
    std::vector<NamedFile> inputs;

    bool needsDrawing() const { return chart || pdf || pdfDir || chartDir; }
    // The chart or the PDF goes to standard output in place of the report.
    bool drawingToStandardOutput() const {
        return chart == kStandardOutputName || pdf == kStandardOutputName;
    }
};

// Reads and checks them before anything is read or written: nothing, with the one-line message in
// `error`, for a value the tool does not take.
std::optional<FileOutputs> readFileOutputs(const Options& options, std::string& error);

// Writes the chart and the PDF that `outputs` asks for, drawn by `draw`; one named "-" goes to
// `out`. Returns the exit code; a message goes to `err`.
int writeDrawnFiles(const FileOutputs& outputs, DrawFunction draw, const SiteRequest& request,
                    const RunResult& run, std::ostream& out, std::ostream& err);

// The drawing of a batch, for each of its rows and classes: the PDF report for `pdfDir` and the
// chart for `chartDir` that `outputs` asks for, drawn by `draw` (on any thread: `draw` must allow
// it), or the run's refusal.
DrawnFiles drawBatchFiles(const FileOutputs& outputs, DrawFunction draw, const SiteRequest& request,
                          const RunResult& run);
// Writes what drawBatchFiles drew into `pdfDir` and `chartDir`, named by the stem with ".pdf" or
// the chart's extension. Returns kExitSuccess; kExitUsage for a file that would replace one of
// the run's inputs; kExitOutput for a refused run or a file that could not be drawn or written;
// the message goes to `err`.
int writeBatchFiles(const FileOutputs& outputs, std::string_view stem, const DrawnFiles& drawn,
                    std::ostream& err);

// A stream buffer that writes into an OutputFile, in pieces of 64 KiB: the target of --output.
// A piece of that size or more (a batch's chunk of rows) goes to the file as it is, not copied.
class OutputFileBuffer : public std::streambuf {
public:
    explicit OutputFileBuffer(OutputFile& file);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    bool drain();

    OutputFile& file_;
    std::vector<char> buffer_;
};

// The exit code of a file write, with its message on `err`.
int writeExitCode(WriteStatus status, const std::string& error, std::ostream& err);

} // namespace kev
