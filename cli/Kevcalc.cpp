#include "cli/Kevcalc.h"

#include "cli/BatchRun.h"
#include "cli/BuildingOptions.h"
#include "cli/CommandLine.h"
#include "cli/FileOutputs.h"
#include "cli/JobOptions.h"
#include "cli/MotionFiles.h"
#include "data/DataFiles.h"
#include "data/DataLocation.h"
#include "data/FileIO.h"
#include "data/Format.h"
#include "data/GridCatalog.h"
#include "data/GridLoader.h"
#include "data/GridSession.h"
#include "data/PlaceTable.h"
#include "data/Routines.h"
#include "location/PlaceListExport.h"
#include "results/CalculationRun.h"
#include "results/Report.h"
#include "results/RunJson.h"
#include "results/SoilReport.h"
#include "results/SpectrumFile.h"
#include "results/Words.h"
#include "seismic/SiteClass.h"
#include "seismic/SoilLog.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>

namespace kev {

namespace {

// Writes `text` to the standard output stream. errno is cleared first, so that after a failed
// write it holds the system's reason.
void writeOut(std::ostream& out, std::string_view text) {
    errno = 0;
    out << text;
}

// The sink that hands a JSON text to `out` a piece at a time, as writeOut writes, until a write
// fails.
JsonSink jsonSink(std::ostream& out) {
    return [&out](std::string_view piece) {
        writeOut(out, piece);
        return static_cast<bool>(out);
    };
}

// Measures the grid in `dataDir` and prints its sums and digest as C++ declarations. The text is
// built whole before it is written, so a failed measurement puts nothing on `out`.
int printSums(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    GridProof proof;
    std::string error;
    if (!measureGridProof(dataDir, proof, error)) {
        err << "kevcalc: " << error << '\n';
        return kExitUsage;
    }
    const GridSums& sums = *proof.sums;
    std::string text = "const std::int32_t SUMPGA1 = " + formatInt(sums.pgaInteger, 0) + ";\n" +
                       "const double SUMPGA2 = " + formatShortest(sums.pgaReal) + ";\n" +
                       "const std::int32_t SUMTL1 = " + formatInt(sums.tlInteger, 0) + ";\n" +
                       "const double SUMTL2 = " + formatShortest(sums.tlReal) + ";\n" +
                       "const std::int32_t SUMBIN1 = " + formatInt(sums.binaryInteger, 0) + ";\n" +
                       "const double SUMBIN2 = " + formatShortest(sums.binaryReal) + ";\n";
    // The place sum is left out for a folder without a place table. With the error_code an
    // unreadable folder counts as one too, instead of throwing.
    std::error_code ignored;
    if (std::filesystem::exists(dataDir / kPlaceFileName, ignored))
        text +=
            "const std::int32_t SUMKOTA = " + formatInt(loadPlaceTable(dataDir, 0).sum, 0) + ";\n";
    text += "const char* const kShippedGridDigest =\n    \"" + digestHex(proof.digest) + "\";\n";
    writeOut(out, text);
    return kExitSuccess;
}

// --install-grid, --list-grids and --remove-grid.
int manageGrids(const Options& options, const DataSearch& search, std::ostream& out,
                std::ostream& err) {
    const auto fail = [&err](const CatalogResult& result) {
        err << "kevcalc: " << result.message << '\n';
        return result.status == CatalogStatus::WriteFailed ? kExitOutput : kExitUsage;
    };
    if (options.installGrid) {
        const CatalogResult result = installGrid(*options.installGrid, *options.gridName,
                                                 search.userDataDir, currentUtcText());
        if (result.status != CatalogStatus::Done)
            return fail(result);
        writeOut(out, "installed the grid " + result.manifest.name + " (" +
                          formatInt(static_cast<long long>(result.manifest.nodes), 0) +
                          " nodes, digest " + digestHex(result.manifest.digest) + ") into " +
                          installedGridDir(search.userDataDir, result.manifest.name).string() +
                          "; it is now the grid in use\n");
        return kExitSuccess;
    }
    if (options.removeGrid) {
        const CatalogResult result = removeGrid(search.userDataDir, *options.removeGrid);
        if (result.status != CatalogStatus::Done)
            return fail(result);
        if (!result.message.empty())
            err << "kevcalc: warning: " << result.message << '\n';
        writeOut(out, "removed the grid " + *options.removeGrid + "\n");
        return kExitSuccess;
    }
    // A setting that cannot be read marks no grid: a start would refuse it.
    const GridInUseSetting setting = readGridInUse(search.userDataDir);
    const auto used = [&](const std::string& name) {
        return setting.error.empty() && setting.name == name;
    };
    const auto line = [&](bool inUse, const std::string& name, const std::string& digest,
                          const std::string& about) {
        return std::string(inUse ? "* " : "  ") + padRight(name, 16) + " " + digest + "  " + about +
               "\n";
    };
    const GridIdentity shipped = shippedGridIdentity();
    std::string text = line(used(""), shipped.name, shipped.digestHex,
                            shipped.demonstration ? "demonstration grid shipped with the program"
                                                  : "shipped with the program");
    for (const InstalledGridEntry& entry : installedGridEntries(search.userDataDir)) {
        const GridManifest& grid = entry.manifest;
        if (!entry.damage.empty())
            text += std::string(used(entry.name) ? "* " : "  ") + padRight(entry.name, 16) +
                    " damaged: its manifest cannot be used (" + entry.damage + "); " +
                    gridRepairAdvice(GridIdentity{entry.name, {}, false}, search.userDataDir) +
                    "\n";
        else
            text += line(used(grid.name), grid.name, digestHex(grid.digest),
                         std::string(grid.demonstration ? "demonstration grid, " : "") +
                             "installed " + grid.installed + " from " +
                             std::filesystem::path(grid.pgaSource).parent_path().string());
    }
    writeOut(out, text);
    if (!setting.error.empty()) {
        err << "kevcalc: " << setting.error << '\n';
        return kExitUsage;
    }
    return kExitSuccess;
}

// The grid session's outcome as kevcalc says it on standard error; gives the exit code.
int sayGridSession(const GridSession& grid, std::ostream& err) {
    if (grid.choiceFailed()) {
        err << "kevcalc: " << grid.message << '\n';
        return gridExitCode(grid.outcome);
    }
    if (!grid.cacheNote.empty())
        err << "kevcalc: " << grid.cacheNote << '\n';
    const std::string advice = grid.advice.empty() ? std::string() : "; " + grid.advice;
    switch (grid.outcome) {
    case GridOutcome::IntegrityFailure:
        if (grid.shipped())
            err << "kevcalc: " << grid.message << "\nkevcalc: " << grid.detail << '\n';
        else
            err << "kevcalc: the grid " << grid.identity.name << ": " << grid.detail << advice
                << '\n';
        break;
    case GridOutcome::FileError:
        err << "kevcalc: " << grid.message << advice << '\n';
        break;
    default:
        if (!grid.cacheNotSaved.empty())
            err << "kevcalc: warning: the grid could not be saved for faster starts: "
                << grid.cacheNotSaved << '\n';
    }
    return gridExitCode(grid.outcome);
}

// What a run for one site writes besides its report.
struct SiteOutputs {
    // The options and files are references and the job a pointer, all to locals of runTool, so
    // this struct is good only while that call runs. reportRun dereferences the job without a
    // test, so it has to be set in spite of its null default.
    const Options& options;
    bool mcerSpectrum = false; // --spectrum-kind mcer
    const FileOutputs& files;
    DrawFunction draw = nullptr; // set when this program draws the chart and the PDF itself
    const JobOptions* job = nullptr;
};

int reportRun(const HazardGrid& grid, const SiteRequest& request, const SiteOutputs& outputs,
              std::ostream& out, std::ostream& err);

// The class of the soil log `text`, named `logName`; nothing, with the message in `failure`,
// for a log that cannot be read or classified.
std::optional<SoilClassSource> soilClassOf(const std::string& logName, const std::string& text,
                                           bool extendLastLayer, std::string& failure) {
    SoilLogRead log = readSoilLog(text);
    if (!log.ok()) {
        failure = logName + ": " + log.error;
        return std::nullopt;
    }
    SoilClassification classification = classifySoilLog(std::move(log.layers), extendLastLayer);
    if (!classification.ok()) {
        failure = logName + ": " + classification.refusal;
        return std::nullopt;
    }
    return SoilClassSource{logName, std::move(classification)};
}

// "-" for a file reads standard input; messages name it so.
std::string inputName(const std::string& path) {
    return path == "-" ? std::string(kStandardInputName) : path;
}

int exportPlaces(const std::filesystem::path& dataDir, std::ostream& err) {
    const std::string input = (dataDir / kExportInputName).string();
    const std::string output = (dataDir / kExportOutputName).string();
    if (const auto refusal =
            outputOverInput({{"--export-places", input}}, {{"--export-places", output}})) {
        err << *refusal;
        return kExitUsage;
    }
    std::string error;
    const WriteStatus status = exportPlaceList(input, output, error);
    return writeExitCode(status, error, err);
}

// What a run of the calculation is asked for, read from the options and checked before anything
// is read or written.
struct ToolPlan {
    bool batch = false;
    bool entered = false; // hazard values given: nothing is read from the grid
    bool site = false;    // a site or entered values: a spectrum
    std::optional<RiskCategory> risk;
    std::optional<SoilClassSource> soil;
    int Kelas = -1;
    std::string format;
    std::string spectrumKind;
    std::string outputDialect;
    std::optional<FileOutputs> files;
    unsigned threads = 0;                  // one per processor allowed
    std::optional<BuildingTexts> building; // the lateral forces of this building too
};

// The options of ground-motion records stand over the records of --records or of a job.
int checkMotionOptions(const Options& options, const SiteTexts& typed, std::ostream& err) {
    const std::pair<const char*, const std::optional<std::string>*> named[] = {
        {"--period", &options.period},          {"--period-range", &options.periodRange},
        {"--periods", &options.periods},        {"--damping", &options.damping},
        {"--records-out", &options.recordsOut}, {"--record-format", &options.recordFormat}};
    for (const auto& [name, option] : named)
        if (*option && !typed.motions &&
            !(option == &options.period && (options.building || typed.building))) {
            err << "kevcalc: " << name
                << (option == &options.period
                        ? " needs --records or --building, or a job with them\n"
                        : " needs --records, or a job with records\n");
            return kExitUsage;
        }
    if (options.match && !typed.motions) {
        err << "kevcalc: --match needs --records, or a job with records\n";
        return kExitUsage;
    }
    if (typed.motions && !typed.motions->recordFormat.empty() &&
        typed.motions->recordsOut.empty()) {
        err << "kevcalc: --record-format needs --records-out\n";
        return kExitUsage;
    }
    return kExitSuccess;
}

// The site and the risk category, of the request the options overlay on the job's.
int readSiteOptions(const Options& options, const SiteTexts& typed, ToolPlan& plan,
                    std::ostream& err) {
    plan.batch = options.csv.has_value();
    // Entered values on the command line replace the job's whole: all three are needed there.
    if ((options.ss || options.s1 || options.tl || options.pga) &&
        !(options.ss && options.s1 && options.tl)) {
        err << "kevcalc: entered hazard values need --ss, --s1 and --tl; --pga may be left out\n";
        return kExitUsage;
    }
    if (const int code = checkMotionOptions(options, typed, err); code != kExitSuccess)
        return code;
    plan.entered = typed.entered.has_value();
    plan.site = plan.entered || coordinatesGiven(options, typed);
    if (!plan.batch && !plan.site && !options.soil) {
        err << "kevcalc: give --lon and --lat, --ss, --s1 and --tl, --csv, --soil, --print-sums "
               "or --export-places (see kevcalc --help)\n";
        return kExitUsage;
    }
    plan.risk = typed.risk;
    if (options.risk) {
        if (!riskCategoryFromText(*options.risk)) {
            err << "kevcalc: unknown risk category '" << blankControls(*options.risk)
                << "' (I, II, III or IV)\n";
            return kExitUsage;
        }
    }
    // The words of --format, --spectrum-kind and --output-dialect were checked as the command line
    // was read; a job gives none of them.
    plan.format = options.format.value_or("text");
    plan.spectrumKind = options.spectrumKind.value_or("design");
    plan.outputDialect = options.outputDialect.value_or("comma");
    return kExitSuccess;
}

// The class: from --soil, from the job's soil log, or named.
int readClassOptions(const Options& options, JobOptions& jobOptions, ToolPlan& plan,
                     std::ostream& err) {
    if (options.soil) {
        // Read once: standard input cannot be read again for --save-job.
        const std::string logName = inputName(*options.soil);
        std::string text;
        std::string failure;
        if (!readInputFile(*options.soil, text, failure)) {
            err << "kevcalc: " << failure << '\n';
            return kExitUsage;
        }
        plan.soil = soilClassOf(logName, text, options.extendLastLayer, failure);
        if (!plan.soil) {
            err << "kevcalc: " << failure << '\n';
            return kExitUsage;
        }
        if (const int code = keepSoilLogForJob(options, jobOptions, logName, text, err);
            code != kExitSuccess)
            return code;
        if (*options.soil == "-")
            jobOptions.standardInput = std::move(text);
    } else if (jobOptions.request.soil) {
        plan.soil = jobOptions.request.soil; // classified as the job was read
    }
    const std::optional<SoilClassSource>& soil = plan.soil;
    const bool named = !options.siteClass || siteClassFromCode(*options.siteClass);
    plan.Kelas = soil ? soil->classification.Kelas : named ? jobOptions.request.classIndex : -1;
    if (plan.Kelas == kClassSF && soil && plan.site) {
        for (const std::string& rule : soil->classification.rules)
            err << "kevcalc: " << soil->logName << ": " << rule << '\n';
    }
    if (plan.Kelas == kClassSF && (!soil || plan.site)) {
        err << "kevcalc: " << refusalText(Refusal{RefusalCode::ClassSF}, Language::English) << '\n';
        return kExitUsage;
    }
    if (plan.Kelas < 0) {
        err << "kevcalc: unknown site class '" << blankControls(*options.siteClass) << "'\n";
        return kExitUsage;
    }
    return kExitSuccess;
}

// The building of the lateral forces: the job's, with the options over it. The forces take the
// Ie and the design category of one class.
int readForceOptions(const Options& options, JobOptions& jobOptions, ToolPlan& plan,
                     std::ostream& err) {
    if (!plan.batch)
        plan.building = jobOptions.request.building;
    if (const int code = readBuildingOptions(options, plan.building, err); code != kExitSuccess)
        return code;
    // Read once: the drawing program is handed what standard input gave.
    if (options.building == "-")
        jobOptions.standardInput = plan.building->levels;
    if (!plan.building)
        return kExitSuccess;
    if (!plan.site) {
        err << "kevcalc: the lateral forces need a site (--lon and --lat, or --ss, --s1 and "
               "--tl)\n";
        return kExitUsage;
    }
    if (!plan.risk) {
        err << "kevcalc: the lateral forces need --risk: Ie and the seismic design category come "
               "from it\n";
        return kExitUsage;
    }
    if (plan.Kelas == kAllClasses) {
        err << "kevcalc: the lateral forces need one site class (--class or --soil), not all\n";
        return kExitUsage;
    }
    return kExitSuccess;
}

// The files besides the report.
int readOutputOptions(const Options& options, ToolPlan& plan, std::ostream& err) {
    if (options.spectrum && plan.Kelas == kAllClasses) {
        err << "kevcalc: --spectrum writes one site class; choose it with --class\n";
        return kExitUsage;
    }
    if (options.spectrum == "-" && options.format) {
        err << "kevcalc: --spectrum - puts the spectrum on standard output; it takes no "
               "--format\n";
        return kExitUsage;
    }
    if (plan.soil && !plan.site &&
        (options.spectrum || options.chart || options.pdf || plan.risk || options.records)) {
        err << "kevcalc: --soil alone gives the site class; the spectrum, its files, --risk and "
               "--records need a site (--lon and --lat, or --ss, --s1 and --tl)\n";
        return kExitUsage;
    }
    std::string refusal;
    plan.files = readFileOutputs(options, refusal);
    if (!plan.files) {
        err << refusal;
        return kExitUsage;
    }
    return kExitSuccess;
}

// The batch's threads: one per processor allowed, or --threads.
int readThreads(const Options& options, ToolPlan& plan, std::ostream& err) {
    if (options.threads) {
        const std::string& text = *options.threads;
        const auto [end, failure] =
            std::from_chars(text.data(), text.data() + text.size(), plan.threads);
        if (text.empty() || failure != std::errc() || end != text.data() + text.size() ||
            plan.threads < 1 || plan.threads > kMostBatchThreads) {
            err << "kevcalc: --threads is a whole number from 1 to " << kMostBatchThreads << '\n';
            return kExitUsage;
        }
    }
    return kExitSuccess;
}

// The soil log's class alone, from the classification itself: a long log is not copied.
int writeSoilAlone(const SoilClassSource& soil, const std::string& format, std::ostream& to) {
    if (format == "json")
        writeSoilOnlyJson(soil, jsonSink(to));
    else
        // A line at a time: a long log's text is never held whole.
        forEachSoilClassificationLine(soil.classification, blankControls(soil.logName),
                                      [&](const std::string& line) {
                                          if (to) // errno keeps a failed write's reason
                                              writeOut(to, line + '\n');
                                      });
    return kExitSuccess;
}

// The request of the run: the job's with the options over it (see applyJobOptions), and the
// class of the soil log given.
SiteRequest requestOfOptions(const ToolPlan& plan, const JobOptions& jobOptions) {
    SiteRequest request = jobOptions.request;
    request.classIndex = plan.Kelas;
    request.soil = plan.soil;
    request.building = plan.building;
    return request;
}

// One run of the calculation once the options are checked: the soil log alone, one site, or a
// batch.
struct ToolRun {
    const Options& options;
    const ToolPlan& plan;
    const JobOptions& jobOptions;
    const DataSearch& search;
    const DataLocation& data;
    const GridProof& shippedProof;
    const Drawing& drawing;
    std::ostream& err;
    // Results are complete, and may stand as the output file, after a run that went through,
    // and after a batch read to its end: its bad rows are in the output too.
    bool batchComplete = false;
    GridSession grid;

    // The grid: chosen, loaded and checked when a run reads it. A data folder given with --data
    // brings its own grid; otherwise the setting names it. Gives the exit code of a failure.
    int loadGrid() {
        grid =
            openGridSession({search, data, shippedProof, options.grid, options.data.has_value()});
        return sayGridSession(grid, err);
    }

    int produce(std::ostream& to) {
        if (plan.soil && !plan.site)
            return writeSoilAlone(*plan.soil, plan.format, to);
        const SiteOutputs outputs{options, plan.spectrumKind == "mcer", *plan.files, drawing.draw,
                                  &jobOptions};
        SiteRequest request = requestOfOptions(plan, jobOptions);
        if (plan.entered)
            return reportRun(HazardGrid{}, request, outputs, to, err); // nothing read from the grid
        if (plan.batch)
            return batch(to);
        if (const int code = loadGrid(); code != kExitSuccess)
            return code;
        request.grid = grid.identity;
        if (jobOptions.job)
            if (const std::string mismatch = gridMismatchMessage(*jobOptions.job, request.grid);
                !mismatch.empty())
                err << "kevcalc: warning: " << inputName(*options.job) << ": " << mismatch << '\n';
        return reportRun(grid.grid, request, outputs, to, err);
    }

    int batch(std::ostream& to) {
        const std::string batchPath = options.csv.value_or("");
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> batchFile(nullptr, &std::fclose);
        std::FILE* batchInput = stdin; // "-"
        if (batchPath != "-") {
            errno = 0;
            batchFile.reset(std::fopen(batchPath.c_str(), "rb"));
            if (!batchFile) {
                const int reason = errno;
                err << "kevcalc: " << batchPath << ": " << std::strerror(reason) << '\n';
                return kExitUsage;
            }
            batchInput = batchFile.get();
        }
        int gridCode = kExitSuccess;
        const BatchGridSource gridSource = [&]() -> const HazardGrid* {
            gridCode = loadGrid();
            if (gridCode != kExitSuccess)
                return nullptr;
            if (grid.demonstration())
                err << "kevcalc: " << gridNotice(grid.identity) << '\n';
            return &grid.grid;
        };
        LineReader input(batchInput);
        BatchDrawing drawFiles;
        int drawingCode = kExitSuccess; // of the file that stopped the batch
        if (plan.files->needsDrawing()) {
            // The drawing is set up here, on the program's main thread; the files are drawn on
            // the batch's workers.
            if (drawing.prepare)
                drawing.prepare();
            drawFiles.draw = [&](const SiteRequest& row, const RunResult& run) {
                // The rows' PDFs carry the job's project block.
                SiteRequest printed = row;
                printed.print = jobOptions.request.print;
                return drawBatchFiles(*plan.files, drawing.draw, printed, run);
            };
            drawFiles.write = [&](std::string_view stem, const DrawnFiles& files) {
                drawingCode = writeBatchFiles(*plan.files, stem, files, err);
                return drawingCode == kExitSuccess;
            };
        }
        const BatchOutcome outcome =
            runBatch(gridSource, input, batchPath == "-" ? "standard input" : batchPath, plan.Kelas,
                     to, err, plan.risk, grid.identity,
                     plan.outputDialect == "semicolon" ? CsvDialect::Semicolon : CsvDialect::Comma,
                     drawFiles, plan.threads);
        batchComplete = !outcome.outputFailed && !outcome.inputFailed && !outcome.gridFailed;
        if (outcome.gridFailed)
            return gridCode;
        if (outcome.outputFailed)
            return drawingCode == kExitUsage ? kExitUsage : kExitOutput;
        return outcome.inputFailed || outcome.badRows > 0 ? kExitUsage : kExitSuccess;
    }
};

// The run's output to standard output, or into --output's file, put in place only when complete:
// a run stopped half-way (killed, a failed read, a refusal) leaves whatever stood there.
int produceOutput(const Options& options, ToolRun& run, std::ostream& out, std::ostream& err) {
    if (!options.output || *options.output == kStandardOutputName)
        return run.produce(out);
    OutputFile file(*options.output);
    std::string error;
    if (const WriteStatus status = file.open(error); status != WriteStatus::Written)
        return writeExitCode(status, error, err);
    OutputFileBuffer buffer(file);
    std::ostream fileOut(&buffer);
    const int code = run.produce(fileOut);
    fileOut.flush();
    if (!fileOut) // a write failed (a full disk): commit names the file and the reason
        return writeExitCode(file.commit(error), error, err);
    if (code != kExitSuccess && !run.batchComplete)
        return code;
    const WriteStatus status = file.commit(error);
    return status == WriteStatus::Written ? code : writeExitCode(status, error, err);
}

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const GridProof& shippedProof, const Drawing& drawing, bool outIsTerminal) {
    const CommandLine commandLine = parseCommandLine(args);
    if (commandLine.exitCode) {
        writeOut(out, commandLine.output);
        err << commandLine.error;
        return *commandLine.exitCode;
    }
    Options options = commandLine.options;
    if (options.listSystems) {
        writeOut(out, systemTableText());
        return kExitSuccess;
    }
    // Before the job, the soil log or the batch is read.
    if (std::string refusal; !checkOutputTargets(options, refusal)) {
        err << refusal;
        return kExitUsage;
    }
    if (const std::optional<std::string> refusal = binaryToTerminal(options, outIsTerminal)) {
        err << *refusal;
        return kExitUsage;
    }
    JobOptions jobOptions;
    if (const int code = applyJobOptions(options, jobOptions, err); code != kExitSuccess)
        return code;
    const DataSearch search = dataSearchOfThisProcess(options.data.value_or(""));
    if (options.installGrid || options.listGrids || options.removeGrid)
        return manageGrids(options, search, out, err);
    const DataLocation data = locateData(search, shippedProof.digest);
    if (options.printSums)
        return printSums(data.dataDir, out, err);
    if (options.exportPlaces)
        return exportPlaces(data.dataDir, err);

    ToolPlan plan;
    if (const int code = readSiteOptions(options, jobOptions.request, plan, err);
        code != kExitSuccess)
        return code;
    if (const int code = readClassOptions(options, jobOptions, plan, err); code != kExitSuccess)
        return code;
    if (const int code = readForceOptions(options, jobOptions, plan, err); code != kExitSuccess)
        return code;
    if (const int code = readOutputOptions(options, plan, err); code != kExitSuccess)
        return code;
    // Handed over before anything is read or written, this message too (the hand-over returns
    // only when it failed): the drawing program starts the run afresh, on what was read of
    // standard input, and a missing one changes nothing.
    if (plan.files->needsDrawing() && !drawing.draw) {
        const std::string failure = drawing.handOver
                                        ? drawing.handOver(args, jobOptions.standardInput)
                                        : "this build draws no chart or PDF";
        err << "kevcalc: " << failure << '\n';
        return kExitUsage;
    }
    if (const int code = readThreads(options, plan, err); code != kExitSuccess)
        return code;
    ToolRun run{options, plan, jobOptions, search, data, shippedProof, drawing, err};
    return produceOutput(options, run, out, err);
}

int reportRun(const HazardGrid& grid, const SiteRequest& request, const SiteOutputs& outputs,
              std::ostream& out, std::ostream& err) {
    const Options& options = outputs.options;
    const RunResult run = runCalculation(grid, readSiteRequest(request));
    if (!run.ok()) {
        // The report's own text, and for a site outside the grid the grid's range.
        err << "kevcalc: " << refusalText(*run.refusal, Language::English);
        if (run.refusal->code == RefusalCode::SiteOutsideGrid)
            err << " The grid covers longitude " << formatShortest(HazardGrid::kLonFirst / 10.0)
                << " to " << formatShortest(HazardGrid::kLonLast / 10.0) << " and latitude "
                << formatShortest(HazardGrid::kLatFirst / 10.0) << " to "
                << formatShortest(HazardGrid::kLatLast / 10.0) << " degrees.";
        err << '\n';
        return kExitUsage;
    }
    // Forces asked for and refused refuse the run: nothing is written.
    if (run.forces && !run.forces->ok()) {
        err << "kevcalc: " << forcesRefusalText(*run.forces->refusal, Language::English) << '\n';
        return kExitUsage;
    }
    // A suite that could not be read or scaled is refused before any file is written.
    if (run.motions && !run.motions->ok()) {
        err << "kevcalc: " << run.motions->failure << '\n';
        return kExitUsage;
    }
    // A job that could not be read back is refused before any file is written.
    if (const int code = checkJobToSave(options, *outputs.job, request, err); code != kExitSuccess)
        return code;
    if (run.motions)
        if (const int code = writeScaledSuite(*run.motions, outputs.files.inputs, err);
            code != kExitSuccess)
            return code;
    // A spectrum, chart or PDF written to standard output is all that goes there.
    const bool fileToOut =
        options.spectrum == kStandardOutputName || outputs.files.drawingToStandardOutput();
    const bool spectrumToOut = options.spectrum == kStandardOutputName;
    if (options.spectrum) {
        const ClassResult& result = run.classes.front();
        const std::string spectrum = spectrumFileText(
            request, outputs.mcerSpectrum ? mcerSpectrumCurve(result) : designSpectrumCurve(result),
            outputs.files.spectrumFormat);
        std::string error;
        const WriteStatus status = spectrumToOut
                                       ? WriteStatus::Written
                                       : writeOutputFile(*options.spectrum, spectrum, error);
        if (status != WriteStatus::Written)
            return writeExitCode(status, error, err);
        if (spectrumToOut)
            writeOut(out, spectrum);
    }
    if (const int code = saveJob(options, *outputs.job, request, err, &run); code != kExitSuccess)
        return code;
    if (outputs.files.needsDrawing())
        if (const int code = writeDrawnFiles(outputs.files, outputs.draw, request, run, out, err);
            code != kExitSuccess)
            return code;
    if (fileToOut)
        return kExitSuccess;
    if (options.format.value_or("text") == "json")
        writeRunJson(request, run, jsonSink(out));
    else
        writeOut(out, joinLines(run.report, "\n"));
    if (run.motions && options.format.value_or("text") != "json")
        writeOut(out, joinLines(motionReportLines(*run.motions, Language::English), "\n"));
    return kExitSuccess;
}

} // namespace

int kevcalcMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const GridProof& shippedProof, const Drawing& drawing, bool outIsTerminal) {
    const int code = runTool(args, out, err, shippedProof, drawing, outIsTerminal);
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

int kevcalcProcessMain(const std::vector<std::string>& args, const Drawing& drawing) {
    int code = kevcalcMain(args, std::cout, std::cerr, shippedGridProof(), drawing,
                           ::isatty(STDOUT_FILENO) == 1);
    // Closing is the last chance to learn that written output was lost (on a network file
    // system, for one). A standard output that was closed before the start gives EBADF; what was
    // written to it has already failed above.
    if (::close(STDOUT_FILENO) != 0 && errno != EBADF && code != kExitOutput) {
        std::cerr << "kevcalc: could not write standard output: " << std::strerror(errno) << '\n';
        code = kExitOutput;
    }
    return code;
}

} // namespace kev
