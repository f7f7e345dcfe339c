/*
 * Runs the command-line tool from its arguments to its exit code. kevcalcProcessMain() passes the
 * process's streams to kevcalcMain(), which calls runTool(): that parses the arguments, settles
 * the forms that need no loaded grid, checks the other options, loads the grid and runs a batch or
 * one site. Refusals go to `err`, results to `out`. writeOut() does not check its write: the state
 * of `out` and errno carry a failure up to kevcalcMain(), so code in between must not clear that
 * state.
 */
#include "Kevcalc.h"

#include "BatchRun.h"
#include "data/DataLocation.h"
#include "data/FileIO.h"
#include "data/Format.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"
#include "data/Routines.h"
#include "location/PlaceListExport.h"
#include "results/CalculationRun.h"
#include "results/Report.h"
#include "results/SpectrumFile.h"
#include "seismic/SiteClass.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

namespace kev {

namespace {

// Goes to `out` for --help, and to `err` when the arguments cannot be parsed or choose no form.
constexpr const char* kUsage = R"(Usage:
  kevcalc --lon X --lat Y [--class SA|SBC|SC|SD|SE|all] [--tmax T] [--place NAME]
          [--format text|json] [--spectrum FILE|-] [--data DIR]
  kevcalc --csv FILE [--class SA|SBC|SC|SD|SE|all] [--data DIR]
  kevcalc --print-sums [--data DIR]
  kevcalc --export-places [--data DIR]

Computes the design response spectrum of SNI 1726:2019 at a site from the hazard grid.
  --lon, --lat   site in decimal degrees ("." as decimal point; south is negative)
  --class        site class, or all five (default SE)
  --tmax         longest period of the spectrum, 1 to 20 s (default 6)
  --place        place name printed in the report
  --format       text prints the report; json prints every value of the run
  --spectrum     also write the class's spectrum as a "T<TAB>Sa" file for analysis programs;
                 "-" prints it to standard output in place of the report
  --csv          one site per row "lon,lat[,class]" ("-": standard input); a first row whose first field is lon,
                 longitude or bujur is a header; writes CSV rows to standard output
  --print-sums   print the integrity sums of the data files in DIR
  --export-places  turn "Daftar Koordinat Kota Indonesia.csv" in DIR into the fixed-layout
                 listing "Daftar Koordinat Kota Indonesia.txt" beside it
  --data         folder of the data files (default: the working directory)
Exit codes: 0 success, 1 data integrity failure, 2 usage or input error (a file that
cannot be read, or is refused as a target: nothing changed), 3 output lost (standard output
or a file could not be written).
)";

// The options parseOptions() accepts, each with whether it takes a value. A name missing here is
// refused as unknown, so a new option needs an entry. std::less<> allows lookups by string_view
// without making a string.
const std::map<std::string, bool, std::less<>> kOptionTakesValue = {
    {"--lon", true},   {"--lat", true},         {"--class", true},          {"--tmax", true},
    {"--place", true}, {"--format", true},      {"--spectrum", true},       {"--csv", true},
    {"--data", true},  {"--print-sums", false}, {"--export-places", false}, {"--help", false},
};

// The parsed options by full name, dashes included. A flag is stored with an empty value, so has()
// is the test for it.
struct Options {
    std::map<std::string, std::string, std::less<>> values;
    bool has(std::string_view name) const { return values.find(name) != values.end(); }
    // The fallback stands in for an absent option, not for an empty value: "--tmax=" gives "" and
    // not the default.
    std::string get(std::string_view name, std::string fallback = {}) const {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
};

// Accepts both "--name value" and "--name=value". The first bad argument ends the parse with a
// message and no options.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::ostream& err) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Split at the first "=", so "--place=a=b" gives the name "--place" and the value "a=b".
        // An argument without leading dashes is left whole and is then reported as unknown.
        if (const auto equals = name.find('='); name.starts_with("--") && equals != name.npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const auto known = kOptionTakesValue.find(name);
        if (known == kOptionTakesValue.end()) {
            err << "kevcalc: unknown argument '" << args[i] << "'\n";
            return std::nullopt;
        }
        if (known->second && !value) {
            if (i + 1 == args.size()) {
                err << "kevcalc: " << name << " needs a value\n";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, which lets "--lat -6.2" work. It
            // also means that "--lon --lat" takes "--lat" as the longitude's text.
            value = args[++i];
        }
        if (!known->second && value) {
            err << "kevcalc: " << name << " takes no value\n";
            return std::nullopt;
        }
        // An option given again replaces its earlier value, so the last one counts.
        options.values[name] = value.value_or("");
    }
    return options;
}

// Writes `text` to the standard output stream. errno is cleared first, so that after a failed
// write it holds the system's reason.
void writeOut(std::ostream& out, std::string_view text) {
    errno = 0;
    out << text;
}

// Builds the JSON form of a run. The ordered type keeps the keys in the order they are added, so
// moving a line here changes the output.
nlohmann::ordered_json runToJson(const RunRequest& request, const RunResult& run) {
    using nlohmann::ordered_json;
    ordered_json json;
    if (kDemonstrationGrid)
        json["notice"] = kDemonstrationGridNotice;
    json["site"] = {
        {"lon", run.Bujur}, {"lat", run.Lintang}, {"place", blankControls(request.placeText)}};
    json["Tmax"] = run.Tmax;
    // The value for all classes is tested before the table of codes is indexed, since it stands
    // for no single class.
    json["class"] = run.Kelas == kAllClasses
                        ? std::string("all")
                        : std::string(kSiteClassCodes[static_cast<std::size_t>(run.Kelas)]);
    const SiteHazard& h = run.hazard;
    json["hazard"] = {{"PGA", h.PGA}, {"Ss", h.Ss},   {"S1", h.S1},
                      {"CRs", h.CRs}, {"CR1", h.CR1}, {"TL", h.TL}};
    json["FPGA"] = run.FPGA;
    json["PGAm"] = run.PGAm;
    ordered_json classes = ordered_json::array();
    for (const ClassResult& result : run.classes) {
        const valrec& r = result.record;
        // Each point begins with a number, so its pair becomes an array such as [0.2, 0.5]. The
        // pairs in the class entry below begin with a string, from which the JSON library makes an
        // object.
        ordered_json curve = ordered_json::array();
        for (const SpectrumPoint& point : result.spectrum.curve.points())
            curve.push_back({point.T, point.Sa});
        classes.push_back({
            {"class", kSiteClassCodes[static_cast<std::size_t>(result.Kelas)]},
            {"name", kSiteClassItems[static_cast<std::size_t>(result.Kelas)]},
            {"FPGA", r.FPGA},
            {"PGAm", r.PGAm},
            {"Fa", r.Fa},
            {"Fv", r.Fv},
            {"Sms", r.Sms},
            {"Sm1", r.Sm1},
            {"Sds", r.Sds},
            {"Sd1", r.Sd1},
            {"T0", r.T0},
            {"Ts", r.Ts},
            {"Samax", result.spectrum.Samax},
            {"curve", std::move(curve)},
        });
    }
    json["classes"] = std::move(classes);
    return json;
}

// Prints the sums as C++ constants, ready to paste into source. The text is built whole and
// written in one go, so a grid that cannot be measured leaves `out` empty.
int printSums(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    GridSums sums;
    std::string error;
    if (!measureGridSums(dataDir, sums, error)) {
        err << "kevcalc: " << error << '\n';
        return kExitUsage;
    }
    std::string text = "const std::int32_t SUMPGA1 = " + formatInt(sums.pgaInteger, 0) + ";\n" +
                       "const double SUMPGA2 = " + formatShortest(sums.pgaReal) + ";\n" +
                       "const std::int32_t SUMTL1 = " + formatInt(sums.tlInteger, 0) + ";\n" +
                       "const double SUMTL2 = " + formatShortest(sums.tlReal) + ";\n" +
                       "const std::int32_t SUMBIN1 = " + formatInt(sums.binaryInteger, 0) + ";\n" +
                       "const double SUMBIN2 = " + formatShortest(sums.binaryReal) + ";\n";
    // The overload with an error code does not throw. A place file that is missing or cannot be
    // examined just leaves out the SUMKOTA line.
    std::error_code ignored;
    if (std::filesystem::exists(dataDir / kPlaceFileName, ignored))
        text +=
            "const std::int32_t SUMKOTA = " + formatInt(loadPlaceTable(dataDir, 0).sum, 0) + ";\n";
    writeOut(out, text);
    return kExitSuccess;
}

// The exit code of a file write, with its message on `err`.
int writeExitCode(WriteStatus status, const std::string& error, std::ostream& err) {
    if (status == WriteStatus::Written)
        return kExitSuccess;
    err << "kevcalc: " << error << '\n';
    return status == WriteStatus::Refused ? kExitUsage : kExitOutput;
}

// Returns the exit code of the run, leaving aside failures of writeOut(). The checks go from cheap
// to costly, so a wrong option is reported before the grid is loaded.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const GridSums& expectedSums) {
    const auto options = parseOptions(args, err);
    if (!options) {
        err << kUsage;
        return kExitUsage;
    }
    // Comes after the parse, so --help beside an unknown argument ends as a usage error, but
    // before any data folder is looked for.
    if (options->has("--help")) {
        writeOut(out, kUsage);
        return kExitSuccess;
    }
    const DataLocation data =
        locateData(dataSearchOfThisProcess(options->get("--data")), expectedSums);
    const std::filesystem::path& dataDir = data.dataDir;
    // This form and the next finish before loadHazardGrid() could refuse the files, so sums can be
    // printed for files that differ from expectedSums. Other options given with them are not
    // looked at, and --print-sums wins over --export-places.
    if (options->has("--print-sums"))
        return printSums(dataDir, out, err);
    if (options->has("--export-places")) {
        std::string error;
        const WriteStatus status =
            exportPlaceList(dataDir / kExportInputName, dataDir / kExportOutputName, error);
        return writeExitCode(status, error, err);
    }

    const bool batch = options->has("--csv");
    if (!batch && !(options->has("--lon") && options->has("--lat"))) {
        err << "kevcalc: give --lon and --lat, --csv or --print-sums\n" << kUsage;
        return kExitUsage;
    }
    // Without --class the fallback "SE" applies. In a batch this is the class for rows that name
    // none.
    const int Kelas = classFromCode(options->get("--class", "SE"));
    if (Kelas < 0) {
        err << "kevcalc: unknown site class '" << options->get("--class") << "'\n";
        return kExitUsage;
    }
    const std::string format = options->get("--format", "text");
    if (format != "text" && format != "json") {
        err << "kevcalc: unknown format '" << format << "'\n";
        return kExitUsage;
    }
    // A spectrum file holds one curve. The single-site code below relies on this check when it
    // takes the first class of the run as the chosen one.
    if (options->has("--spectrum") && Kelas == kAllClasses) {
        err << "kevcalc: --spectrum writes one site class; choose it with --class\n";
        return kExitUsage;
    }
    const bool spectrumToOut = options->get("--spectrum") == "-";
    if (spectrumToOut && options->has("--format")) {
        err << "kevcalc: --spectrum - puts the spectrum on standard output; it takes no "
               "--format\n";
        return kExitUsage;
    }
    const std::string batchPath = options->get("--csv");
    // Owns the file opened for a batch and closes it on every return below. Standard input is used
    // through the plain pointer and stays out of it, so it is not closed here.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> batchFile(nullptr, &std::fclose);
    std::FILE* batchInput = stdin; // "-"
    if (batch && batchPath != "-") {
        // The input is opened before the grid is loaded, so a mistyped path is reported without
        // that wait.
        errno = 0;
        batchFile.reset(std::fopen(batchPath.c_str(), "rb"));
        if (!batchFile) {
            // Saved at once, because writing to `err` may change errno before the reason is
            // printed.
            const int reason = errno;
            err << "kevcalc: " << batchPath << ": " << std::strerror(reason) << '\n';
            return kExitUsage;
        }
        batchInput = batchFile.get();
    }

    const GridLoadResult loaded = loadHazardGrid(dataDir, expectedSums, data.binaryGridPath);
    // A failed integrity check has an exit code of its own; a file that cannot be read counts as
    // an input error. In both cases nothing is calculated.
    if (loaded.status == GridLoadStatus::IntegrityFailure) {
        err << loaded.message << '\n';
        return kExitIntegrity;
    }
    if (loaded.status == GridLoadStatus::FileError) {
        err << "kevcalc: " << loaded.message << '\n';
        return kExitUsage;
    }
    // The grid is loaded all the same, so a failed save gives a warning and does not affect the
    // exit code.
    if (!loaded.binaryWriteError.empty())
        err << "kevcalc: warning: the grid could not be saved for faster starts: "
            << loaded.binaryWriteError << '\n';

    if (batch) {
        // Sent to `err` so that the CSV on `out` holds nothing but rows.
        if (kDemonstrationGrid)
            err << "kevcalc: " << kDemonstrationGridNotice << '\n';
        LineReader input(batchInput);
        const BatchOutcome outcome = runBatch(loaded.grid, input, batchPath, Kelas, out, err);
        // Lost output outranks bad input: a run with two bad rows and a failed `out` returns
        // kExitOutput. Bad rows alone give kExitUsage, although the good rows were written.
        if (outcome.outputFailed)
            return kExitOutput;
        return outcome.inputFailed || outcome.badRows > 0 ? kExitUsage : kExitSuccess;
    }

    // The site's numbers are passed as typed; what runCalculation() will not accept comes back as
    // a refusal.
    RunRequest request;
    request.lonText = options->get("--lon");
    request.latText = options->get("--lat");
    request.tmaxText = options->get("--tmax", "6");
    request.placeText = options->get("--place");
    request.classIndex = Kelas;
    const RunResult run = runCalculation(loaded.grid, request);
    if (!run.ok()) {
        err << run.refusal << '\n';
        return kExitUsage;
    }
    // The spectrum takes the place of the report here, so the function returns before any report
    // is written.
    if (spectrumToOut) {
        writeOut(out, spectrumFileText(request, run.classes.front()));
        return kExitSuccess;
    }
    // The file is written before the report. If that fails, the run ends with its message and
    // code, and standard output stays empty.
    if (options->has("--spectrum")) {
        std::string error;
        const WriteStatus status = writeOutputFile(
            options->get("--spectrum"), spectrumFileText(request, run.classes.front()), error);
        if (status != WriteStatus::Written)
            return writeExitCode(status, error, err);
    }
    // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8, which a place
    // name from the command line may contain; by default dump() would throw on them.
    if (format == "json")
        writeOut(out,
                 runToJson(request, run)
                         .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                     '\n');
    else
        writeOut(out, joinLines(run.report, "\n"));
    return kExitSuccess;
}

} // namespace

// Runs the tool and then settles whether its output got through. A failed `out` replaces whatever
// code the run gave, since a result that was lost must not pass for success.
int kevcalcMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const GridSums& expectedSums) {
    const int code = runTool(args, out, err, expectedSums);
    // Flushing brings out errors on text still in the buffer. It is skipped after an earlier
    // failure, because clearing errno would then wipe out that failure's reason.
    if (out) {
        errno = 0;
        out.flush();
    }
    if (out)
        return code;
    // errno was cleared before every write to `out`: it holds the reason of the failed one.
    const int reason = errno;
    err << "kevcalc: could not write standard output"
        << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
    return kExitOutput;
}

// The entry for a real process. kevcalcMain() has already flushed std::cout, so no buffered text
// is left when the descriptor is closed below.
int kevcalcProcessMain(const std::vector<std::string>& args) {
    int code = kevcalcMain(args, std::cout, std::cerr);
    // Closing is the last chance to learn that written output was lost (on a network file
    // system, for one). A standard output that was closed before the start gives EBADF; what was
    // written to it has already failed above.
    if (::close(STDOUT_FILENO) != 0 && errno != EBADF && code != kExitOutput) {
        // Reached just when no loss was reported before, so the message on lost output appears
        // once.
        std::cerr << "kevcalc: could not write standard output: " << std::strerror(errno) << '\n';
        code = kExitOutput;
    }
    return code;
}

} // namespace kev
