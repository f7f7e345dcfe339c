/*
 * Turns the file options into files on disk or bytes on standard output, and guards the inputs on
 * the way. Options are first checked against the inputs, the folders and a terminal, then read
 * into a FileOutputs, which the writing steps take. A single run draws and writes its chart and
 * report in one go; a batch row is drawn into memory by one call and written by another, the two
 * agreeing on the order of the files. Failures become a message and an exit code. The stream
 * buffer at the end lets ordinary stream output go to an OutputFile.
 */
#include "cli/FileOutputs.h"

#include "cli/Kevcalc.h"
#include "data/Routines.h"
#include "results/Words.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kev {

namespace {

// The chart's kind named "png", "svg" or "pdf", any letter case.
std::optional<RenderKind> chartKindNamed(std::string_view typed) {
    const std::string name = asciiLowerCase(typed);
    if (name == "png")
        return RenderKind::ChartPng;
    if (name == "svg")
        return RenderKind::ChartSvg;
    if (name == "pdf")
        return RenderKind::ChartPdf;
    return std::nullopt;
}

// The extension comes with its dot, which substr(1) takes off: "plot.PNG" gives "PNG" and so
// ChartPng. A name without an extension, or with an unknown one, gives nothing.
std::optional<RenderKind> chartKindOfPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.empty())
        return std::nullopt;
    return chartKindNamed(extension.substr(1));
}

// A side of "WxH": digits only, within the bounds.
std::optional<int> chartSide(std::string_view text) {
    int side = 0;
    // from_chars stops at the first character that is no digit, so the check on the end refuses
    // "855px", and a number too large for an int is reported in `failure`.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), side);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() ||
        side < kChartSideLeast || side > kChartSideMost)
        return std::nullopt;
    return side;
}

// Draws one file and puts it at `path`, giving the exit code. The bytes are complete in memory
// before the output is touched, so a drawing that fails leaves a file already there as it was.
int writeDrawn(DrawFunction draw, RenderKind kind, int width, int height, const std::string& path,
               const SiteRequest& request, const RunResult& run, std::ostream& out,
               std::ostream& err) {
    std::string bytes;
    std::string error;
    if (!draw(kind, width, height, request, run, bytes, error)) {
        err << "kevcalc: " << path << ": " << error << '\n';
        return kExitOutput;
    }
    if (path == kStandardOutputName) {
        out << bytes;
        return kExitSuccess;
    }
    const WriteStatus status = writeOutputFile(path, bytes, error);
    return writeExitCode(status, error, err);
}

} // namespace

namespace {

// The batch's files of a row, in the order they are drawn and written: the PDF report, then the
// chart.
struct BatchFileKind {
    const char* option;
    // Points into the FileOutputs the list was made from, which must outlive the list.
    const std::optional<std::string>* dir;
    RenderKind kind;
    std::string_view extension;
};

// Drawing and writing both call this with the same outputs and match their files by index, so the
// order here must depend on nothing but `outputs`. With only a chart folder and SVG as the kind,
// the list is the one entry "--chart-dir" with ".svg".
std::vector<BatchFileKind> batchFileKinds(const FileOutputs& outputs) {
    const std::string_view chartExtension = outputs.chartKind == RenderKind::ChartSvg   ? ".svg"
                                            : outputs.chartKind == RenderKind::ChartPdf ? ".pdf"
                                                                                        : ".png";
    std::vector<BatchFileKind> kinds;
    if (outputs.pdfDir)
        kinds.push_back({"--pdf-dir", &outputs.pdfDir, RenderKind::ReportPdf, ".pdf"});
    if (outputs.chartDir)
        kinds.push_back({"--chart-dir", &outputs.chartDir, outputs.chartKind, chartExtension});
    return kinds;
}

} // namespace

// Draws a row's files into memory and touches neither disk nor streams; writeBatchFiles reports
// and writes them later. A run that was refused gives the refusal's text and no files. A file that
// cannot be drawn keeps its own error, and the next one is still drawn.
DrawnFiles drawBatchFiles(const FileOutputs& outputs, DrawFunction draw, const SiteRequest& request,
                          const RunResult& run) {
    DrawnFiles drawn;
    if (!run.ok()) {
        drawn.refusal = refusalText(*run.refusal, Language::English);
        return drawn;
    }
    for (const BatchFileKind& kind : batchFileKinds(outputs)) {
        // The reference holds only until the next emplace_back, which may move the files; it is
        // filled before then.
        DrawnFile& file = drawn.files.emplace_back();
        file.drawn = draw(kind.kind, outputs.chartWidth, outputs.chartHeight, request, run,
                          file.bytes, file.error);
    }
    return drawn;
}

// Writes what drawBatchFiles made, under the row's `stem`: "site1" with the PDF folder "out"
// becomes "out/site1.pdf". It stops at the first failure, and files of the row written before it
// stay.
int writeBatchFiles(const FileOutputs& outputs, std::string_view stem, const DrawnFiles& drawn,
                    std::ostream& err) {
    if (!drawn.refusal.empty()) {
        err << "kevcalc: " << stem << ": " << drawn.refusal << '\n';
        return kExitOutput;
    }
    const std::vector<BatchFileKind> kinds = batchFileKinds(outputs);
    for (std::size_t i = 0; i < kinds.size() && i < drawn.files.size(); ++i) {
        const BatchFileKind& kind = kinds[i];
        const DrawnFile& file = drawn.files[i];
        const std::string path =
            (std::filesystem::path(**kind.dir) / (std::string(stem) + std::string(kind.extension)))
                .string();
        // A row's file names are known only here, so checkOutputTargets could not compare them
        // with the inputs. It is done before each write, as a file named like the batch's own
        // input may stand in the folder.
        if (const auto refusal = outputOverInput(outputs.inputs, {{kind.option, path}})) {
            err << *refusal;
            return kExitUsage;
        }
        if (!file.drawn) {
            err << "kevcalc: " << path << ": " << file.error << '\n';
            return kExitOutput;
        }
        std::string error;
        const WriteStatus status = writeOutputFile(path, file.bytes, error);
        // writeExitCode prints the message, but its finer code is dropped: a refused write also
        // ends as kExitOutput here.
        if (writeExitCode(status, error, err) != kExitSuccess)
            return kExitOutput;
    }
    return kExitSuccess;
}

// Compares files by device and inode, not by name, so "a.csv" and "./a.csv" count as one. An
// output that does not exist yet has no identity and cannot clash. The text returned is a whole
// message line, ready to print.
std::optional<std::string> outputOverInput(const std::vector<NamedFile>& inputs,
                                           const std::vector<NamedFile>& outputs) {
    // stat follows links: a link and a hard link have the identity of the file itself.
    const auto identity = [](const std::string& path, struct stat& status) {
        // Standard input and output have no path to look up, and devices such as /dev/null may be
        // read and written in one run, so only regular files are compared.
        return path != kStandardOutputName && ::stat(path.c_str(), &status) == 0 &&
               S_ISREG(status.st_mode);
    };
    for (const NamedFile& input : inputs) {
        struct stat read {};
        if (!identity(input.path, read))
            continue;
        for (const NamedFile& output : outputs) {
            struct stat written {};
            // A job may be saved back over the file it was read from. Any other output onto the
            // job file is still refused, and so is --save-job onto another input.
            if (output.option == "--save-job" && input.option == "--job")
                continue;
            if (identity(output.path, written) && written.st_dev == read.st_dev &&
                written.st_ino == read.st_ino)
                return "kevcalc: " + output.option + " " + output.path + " is the file " +
                       input.option + " reads (" + input.path +
                       "); an output never replaces an input\n";
        }
    }
    return std::nullopt;
}

std::vector<NamedFile> inputFiles(const Options& options) {
    std::vector<NamedFile> files;
    const std::pair<const char*, const std::optional<std::string>*> named[] = {
        {"--csv", &options.csv},
        {"--soil", &options.soil},
        {"--job", &options.job},
        {"--records", &options.records}};
    for (const auto& [option, path] : named)
        if (*path)
            files.push_back({option, **path});
    return files;
}

// The folders of a batch are not listed, as they are no files themselves; writeBatchFiles checks
// the files put into them.
std::vector<NamedFile> outputFiles(const Options& options) {
    std::vector<NamedFile> files;
    const std::pair<const char*, const std::optional<std::string>*> named[] = {
        {"--output", &options.output},
        {"--spectrum", &options.spectrum},
        {"--chart", &options.chart},
        {"--pdf", &options.pdf},
        {"--save-job", &options.saveJob}};
    for (const auto& [option, path] : named)
        if (*path)
            files.push_back({option, **path});
    return files;
}

// Gives false with a full message line in `error` at the first target that cannot be used. It
// writes nothing, so it can run before any calculation.
bool checkOutputTargets(const Options& options, std::string& error) {
    if (const auto refusal = outputOverInput(inputFiles(options), outputFiles(options))) {
        error = *refusal;
        return false;
    }
    // A batch writes into its folders only once it has begun: they are checked here, as a file
    // is refused whose folder is missing.
    const std::pair<const char*, const std::optional<std::string>*> folders[] = {
        {"--pdf-dir", &options.pdfDir},
        {"--chart-dir", &options.chartDir},
        {"--records-out", &options.recordsOut}};
    for (const auto& [option, dir] : folders) {
        if (!*dir)
            continue;
        struct stat status {};
        int reason = 0;
        // errno is copied at once, before another call can change it. Making a file in a folder
        // takes both write and search permission, and AT_EACCESS asks for the effective user, the
        // one the later writes run as.
        if (::stat((*dir)->c_str(), &status) != 0)
            reason = errno;
        else if (!S_ISDIR(status.st_mode))
            reason = ENOTDIR;
        else if (::faccessat(AT_FDCWD, (*dir)->c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            reason = errno;
        if (reason != 0) {
            error = std::string("kevcalc: ") + option + " " + **dir + ": " + std::strerror(reason) +
                    "; it takes a folder that is there to write into\n";
            return false;
        }
    }
    return true;
}

// Gives the message when binary bytes would land on a terminal. With --output naming a file,
// nothing goes to the terminal and all is allowed; an SVG chart is text and passes too.
std::optional<std::string> binaryToTerminal(const Options& options, bool terminal) {
    if (!terminal || (options.output && *options.output != kStandardOutputName))
        return std::nullopt;
    const auto refusal = [](const std::string& option, const char* what, const char* name) {
        return "kevcalc: " + option + " writes " + what +
               " to standard output, which is a terminal; redirect it to a file or a pipe (" +
               option + " > " + name + ")\n";
    };
    if (options.pdf == kStandardOutputName)
        return refusal("--pdf -", "a PDF report", "report.pdf");
    // "--chart -" without a format passes here, since readFileOutputs refuses it with a message of
    // its own.
    const std::optional<RenderKind> chartFormat =
        options.chartFormat ? chartKindNamed(*options.chartFormat) : std::nullopt;
    if (options.chart == kStandardOutputName && chartFormat == RenderKind::ChartPng)
        return refusal("--chart -", "a PNG picture", "chart.png");
    if (options.chart == kStandardOutputName && chartFormat == RenderKind::ChartPdf)
        return refusal("--chart -", "a PDF chart", "chart.pdf");
    return std::nullopt;
}

// Gives nothing, with the message in `error`, when the options do not fit together. What was not
// given keeps the defaults of FileOutputs.
std::optional<FileOutputs> readFileOutputs(const Options& options, std::string& error) {
    FileOutputs outputs;
    // The words of --spectrum-format and --chart-format were checked as the command line was read.
    if (options.spectrumFormat)
        outputs.spectrumFormat =
            spectrumFormatFromName(*options.spectrumFormat).value_or(outputs.spectrumFormat);
    const std::optional<RenderKind> chartFormat =
        options.chartFormat ? chartKindNamed(*options.chartFormat) : std::nullopt;
    // Each comparison counts as 0 or 1, and an option not given is unequal to the name. "--chart
    // -" with "--pdf -" makes 2, which is refused because the two files would run together in one
    // stream.
    const int toStandardOutput = (options.spectrum == kStandardOutputName) +
                                 (options.chart == kStandardOutputName) +
                                 (options.pdf == kStandardOutputName);
    if (toStandardOutput > 1) {
        error = "kevcalc: only one of --spectrum, --chart and --pdf may be - (standard output)\n";
        return std::nullopt;
    }
    if (options.chart) {
        // The format given outranks the extension: "a.png" with --chart-format svg holds an SVG.
        // Standard output has no extension to go by, so there the format is required.
        const auto kind = chartFormat                            ? chartFormat
                          : options.chart == kStandardOutputName ? std::nullopt
                                                                 : chartKindOfPath(*options.chart);
        if (!kind) {
            error = options.chart == kStandardOutputName
                        ? "kevcalc: --chart - needs --chart-format png, svg or pdf\n"
                        : "kevcalc: --chart names a file ending in .png, .svg or .pdf, or takes "
                          "--chart-format\n";
            return std::nullopt;
        }
        outputs.chart = options.chart;
        outputs.chartKind = *kind;
    } else if (options.chartDir) {
        // A batch names its chart files itself, so there is no extension to read the kind from,
        // and PNG is taken unless a format is given.
        outputs.chartKind = chartFormat.value_or(RenderKind::ChartPng);
    }
    outputs.pdfDir = options.pdfDir;
    outputs.chartDir = options.chartDir;
    if (options.chartSize) {
        const std::string& text = *options.chartSize;
        const std::size_t x = text.find('x');
        // "855x520" has its x at 3, giving "855" and "520". Without an x the whole text is tried
        // as the width and the height stays empty, which refuses it; in "855x520x2" the second
        // part "520x2" fails in chartSide.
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
    // Kept for writeBatchFiles, which compares each row's files with them.
    outputs.inputs = inputFiles(options);
    return outputs;
}

// Writes the chart, then the report, and returns the first failing code, so a chart that fails
// leaves the report undrawn.
int writeDrawnFiles(const FileOutputs& outputs, DrawFunction draw, const SiteRequest& request,
                    const RunResult& run, std::ostream& out, std::ostream& err) {
    // A chart is never written blank; the PDF report still shows the values without it.
    if (outputs.chart && !runHasChart(run)) {
        err << "kevcalc: " << *outputs.chart << ": " << kNoChartMessage << '\n';
        return kExitUsage;
    }
    if (outputs.chart)
        if (const int code =
                writeDrawn(draw, outputs.chartKind, outputs.chartWidth, outputs.chartHeight,
                           *outputs.chart, request, run, out, err);
            code != kExitSuccess)
            return code;
    if (outputs.pdf)
        return writeDrawn(draw, RenderKind::ReportPdf, 0, 0, *outputs.pdf, request, run, out, err);
    return kExitSuccess;
}

// Collects 65536 bytes before a write to `file`, which is held by reference and must outlive the
// buffer.
OutputFileBuffer::OutputFileBuffer(OutputFile& file) : file_(file), buffer_(std::size_t{1} << 16) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Hands the waiting bytes to the file and empties the buffer whether or not that worked, so bytes
// that failed are not tried again.
bool OutputFileBuffer::drain() {
    const bool written =
        file_.write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return written;
}

// The stream calls this when the buffer is full, with the character that found no room. After
// draining there is room, so sputc stores it without coming back here. An eof means there is no
// character to store; not_eof then turns it into another value, since returning eof would report a
// failure.
OutputFileBuffer::int_type OutputFileBuffer::overflow(int_type c) {
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

// A block as large as the buffer goes straight to the file. The waiting bytes must go first to
// keep the order: with 100 waiting and 70000 coming, the 100 are written, then the 70000.
// Returning 0 makes the stream mark itself bad.
std::streamsize OutputFileBuffer::xsputn(const char* bytes, std::streamsize count) {
    if (count < static_cast<std::streamsize>(buffer_.size()))
        return std::streambuf::xsputn(bytes, count);
    if (!drain() || !file_.write(std::string_view(bytes, static_cast<std::size_t>(count))))
        return 0;
    return count;
}

// Reached by flushing the stream; -1 sets the stream's bad bit, which is how a failed write shows
// to the code printing into it.
int OutputFileBuffer::sync() {
    return drain() ? 0 : -1;
}

// Prints the message of a failed write and picks the code: a refused target counts as a usage
// error, any other failure as an output error.
int writeExitCode(WriteStatus status, const std::string& error, std::ostream& err) {
    if (status == WriteStatus::Written)
        return kExitSuccess;
    err << "kevcalc: " << error << '\n';
    return status == WriteStatus::Refused ? kExitUsage : kExitOutput;
}

} // namespace kev
