#include "cli/CommandLine.h"

#include "cli/Kevcalc.h"
#include "data/Format.h"
#include "data/Version.h"
#include "results/InputRanges.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace kev {

namespace {

constexpr const char* kSynopsis =
    R"(Usage: kevcalc --lon X --lat Y [--class CLASS] [--risk I|II|III|IV] [outputs]
  or:  kevcalc --ss SS --s1 S1 --tl TL [--pga PGA] [--lon X --lat Y] [as above]
  or:  kevcalc --soil FILE [--extend-last-layer] [--format text|json] [as above]
  or:  kevcalc --csv FILE|- [--class CLASS] [--risk I|II|III|IV] [batch outputs]
  or:  kevcalc --job FILE [options that replace the job's] [--save-job FILE]
  or:  kevcalc --print-sums | --export-places
  or:  kevcalc --install-grid DIR --grid-name NAME | --list-grids
  or:  kevcalc --remove-grid NAME
The outputs of a site: [--tmax T] [--place NAME] [--format text|json]
  [--spectrum FILE|- [--spectrum-format csi|plain] [--spectrum-kind KIND]]
  [--chart FILE|- [--chart-size WxH] [--chart-format png|svg|pdf]]
  [--pdf FILE|-] [--lang id|en] [--output FILE] [--save-job FILE]
The outputs of a batch: [--output-dialect comma|semicolon] [--output FILE]
  [--pdf-dir DIR] [--chart-dir DIR] [--chart-format png|svg|pdf] [--threads N]
Every form takes --data DIR; a site and a batch take --grid NAME.

Computes the design response spectrum of SNI 1726:2019 at a site from the
0.1-degree hazard grid, or from the site's hazard values given with --ss, --s1,
--tl and --pga: the hazard values, the site coefficients, the design values,
the curve and the MCER curve; with --risk also the seismic design category
(KDS). Besides the report it writes the spectrum for analysis programs, the
chart as the program's window draws it, and a PDF report to hand in.
)";

constexpr const char* kFooter =
    R"(Site classes: SA, SB or SBC, SC, SD, SE, or A to E, any letter case; all for
the five together. SF (F) needs a site-specific analysis and is refused.

Exit status:
  0  success
  1  a data file failed its integrity check
  2  usage or input error: a bad option, a refused site, a bad batch row, a
     file that cannot be read, or an output file refused as a target (nothing
     is changed then)
  3  output lost: standard output or an output file could not be written

Examples:
  kevcalc --lon 106.8167 --lat -6.175 --class SD --risk II --pdf jakarta.pdf
      the report of a site in Jakarta on class SD, and the same as a PDF
  kevcalc --csv sites.csv --output-dialect semicolon --output hasil.csv
      the sites of a CSV file to a CSV that a spreadsheet set to Indonesian
      opens with the right numbers
  kevcalc --install-grid ./grid2024 --grid-name grid2024
      install another grid into the user's folder, without root, and use it)";

// The groups of the help, in this order.
constexpr const char* kGroupSite = "Site";
constexpr const char* kGroupHazard = "Hazard values, in place of the grid's";
constexpr const char* kGroupOutputs = "Outputs of a site";
constexpr const char* kGroupJob = "Job";
constexpr const char* kGroupBatch = "Batch";
constexpr const char* kGroupData = "Data";
constexpr const char* kGroupHelp = "Help";

// The help of CLI11 with the synopsis above in place of its usage line, the groups in their
// order, and no "Excludes: ..." after the options.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App*, std::string) const override { return kSynopsis; }
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_option_text().empty() ? "" : " " + option->get_option_text();
    }
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode) const override {
        std::string text = make_usage(app, name);
        for (const char* group : {kGroupSite, kGroupHazard, kGroupOutputs, kGroupJob, kGroupBatch,
                                  kGroupData, kGroupHelp}) {
            const auto options = app->get_options([group](const CLI::Option* option) {
                return option->get_group() == group && option->nonpositional();
            });
            if (!options.empty())
                text += make_group(group, false, options);
        }
        return text + '\n' + make_footer(app);
    }
};

// The message about an option given more than once, or an empty text.
std::string repetition(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 1)
            return "kevcalc: " + option->get_name() + " may be given only once\n";
    return {};
}

// The message of a refused command line: about a repeated option, else CLI11's.
std::string refusal(const CLI::App& app, const CLI::Error& error) {
    if (std::string repeated = repetition(app); !repeated.empty())
        return repeated;
    std::string what = error.what();
    if (!what.empty() && what.front() >= 'A' && what.front() <= 'Z')
        what.front() = static_cast<char>(what.front() - 'A' + 'a');
    return "kevcalc: " + what + " (see kevcalc --help)\n";
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    CLI::App app("", "kevcalc");
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(24);
    app.formatter(formatter);
    app.footer(kFooter);
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.set_help_flag("-h,--help", "print this help and exit")->group(kGroupHelp);
    app.set_version_flag("--version", std::string("kevcalc ") + kVersion,
                         "print the version and exit")
        ->group(kGroupHelp);

    const auto text = [&](std::optional<std::string>& target, const char* name,
                          const char* metavariable, const char* group, const std::string& help) {
        return app
            .add_option_function<std::string>(
                name, [&target](const std::string& value) { target = value; }, help)
            ->option_text(metavariable)
            ->type_name("value")
            ->group(group);
    };
    const auto flag = [&](const char* name, const char* group, const char* help) {
        return app.add_flag(name)->description(help)->group(group)->disable_flag_override();
    };
    // Each line of a description within 80 columns: 56 characters beside the options.
    CLI::Option* lon = text(result.options.lon, "--lon", "X", kGroupSite,
                            "longitude in decimal degrees east, \".\" as decimal point");
    CLI::Option* lat = text(result.options.lat, "--lat", "Y", kGroupSite,
                            "latitude in decimal degrees; south is negative");
    CLI::Option* siteClass = text(result.options.siteClass, "--class", "CLASS", kGroupSite,
                                  "site class (see below) or all; default SE");
    CLI::Option* soil = text(result.options.soil, "--soil", "FILE|-", kGroupSite,
                             "site class from a soil log (CSV of layers; -: stdin);\n"
                             "without a site, the classification alone");
    CLI::Option* extendLastLayer =
        flag("--extend-last-layer", kGroupSite, "the soil log's last layer goes on to 30 m deep");
    CLI::Option* risk = text(result.options.risk, "--risk", "I|II|III|IV", kGroupSite,
                             "risk category: adds Ie and the seismic design\n"
                             "category (KDS)");
    CLI::Option* place = text(result.options.place, "--place", "NAME", kGroupSite,
                              "place name printed in the report");

    CLI::Option* ss =
        text(result.options.ss, "--ss", "SS", kGroupHazard, "Ss in g, " + rangeText(kSsRange));
    CLI::Option* s1 =
        text(result.options.s1, "--s1", "S1", kGroupHazard, "S1 in g, " + rangeText(kS1Range));
    CLI::Option* tl =
        text(result.options.tl, "--tl", "TL", kGroupHazard, "TL in s, " + rangeText(kTLRange));
    CLI::Option* pga = text(result.options.pga, "--pga", "PGA", kGroupHazard,
                            "PGA in g, " + rangeText(kPgaRange) + "; without it PGA is not given");

    CLI::Option* tmax = text(result.options.tmax, "--tmax", "T", kGroupOutputs,
                             "longest period of the curve, " + rangeText(kTmaxRange) +
                                 " s\n(default " + formatShortest(kDefaultTmax) + ")");
    CLI::Option* format = text(result.options.format, "--format", "text|json", kGroupOutputs,
                               "the report (text, the default) or every value (json)");
    CLI::Option* spectrum = text(result.options.spectrum, "--spectrum", "FILE|-", kGroupOutputs,
                                 "also the class's curve as \"T<TAB>Sa\" lines\n"
                                 "(-: only that, to stdout)");
    CLI::Option* spectrumFormat =
        text(result.options.spectrumFormat, "--spectrum-format", "csi|plain", kGroupOutputs,
             "the spectrum file for ETABS, SAP2000, CSiBridge (csi,\n"
             "the default) or bare \"T Sa\" lines (plain)");
    CLI::Option* spectrumKind =
        text(result.options.spectrumKind, "--spectrum-kind", "design|mcer", kGroupOutputs,
             "the curve --spectrum writes: design (default) or MCER");
    CLI::Option* chart = text(result.options.chart, "--chart", "FILE|-", kGroupOutputs,
                              "also the chart: PNG, SVG or PDF by the extension or\n"
                              "--chart-format (-: stdout)");
    CLI::Option* chartSize = text(result.options.chartSize, "--chart-size", "WxH", kGroupOutputs,
                                  "the chart's size in pixels (default 855x520)");
    CLI::Option* chartFormat =
        text(result.options.chartFormat, "--chart-format", "png|svg|pdf", kGroupOutputs,
             "the chart's format, in place of the name's extension");
    CLI::Option* pdf = text(result.options.pdf, "--pdf", "FILE|-", kGroupOutputs,
                            "also the report as an A4 PDF: the values, the chart\n"
                            "and the points (-: stdout)");
    CLI::Option* output = text(result.options.output, "--output", "FILE", kGroupOutputs,
                               "what goes to stdout into FILE instead, whole or not\n"
                               "at all (a batch's CSV too)");

    CLI::Option* job = text(result.options.job, "--job", "FILE|-", kGroupJob,
                            "the site, class, Tmax and project of a job file\n"
                            "(.kevjob; -: stdin); options given replace the job's");
    CLI::Option* saveJob = text(result.options.saveJob, "--save-job", "FILE", kGroupJob,
                                "keep the run, with --job's project, as a job file");
    CLI::Option* lang = text(result.options.lang, "--lang", "id|en", kGroupJob,
                             "the PDF report in Indonesian (id, the default) or\n"
                             "English (en)");

    CLI::Option* csv = text(result.options.csv, "--csv", "FILE|-", kGroupBatch,
                            "sites from a CSV file (-: stdin); a CSV row per site\n"
                            "and class to stdout");
    text(result.options.outputDialect, "--output-dialect", "comma|semicolon", kGroupBatch,
         "comma and decimal point (the default), or semicolon\n"
         "and decimal comma for a spreadsheet set to Indonesian")
        ->needs(csv);
    CLI::Option* pdfDir = text(result.options.pdfDir, "--pdf-dir", "DIR", kGroupBatch,
                               "a PDF report per row and class into DIR, named by\n"
                               "the row's id");
    CLI::Option* chartDir = text(result.options.chartDir, "--chart-dir", "DIR", kGroupBatch,
                                 "a chart per row and class into DIR (--chart-format,\n"
                                 "default png)");
    CLI::Option* threads = text(result.options.threads, "--threads", "N", kGroupBatch,
                                "N worker threads, 1 to 64 (default: one per processor\n"
                                "allowed)");

    text(result.options.data, "--data", "DIR", kGroupData,
         "folder of the data files (default: the program's,\n"
         "the user's, then the installed folder)");
    CLI::Option* grid = text(result.options.grid, "--grid", "NAME", kGroupData,
                             "the hazard grid of this run: an installed one, or\n"
                             "shipped");
    CLI::Option* installGrid = text(result.options.installGrid, "--install-grid", "DIR", kGroupData,
                                    "install DIR's PGA-SS-S1.CSV and TL.CSV into the\n"
                                    "user's folder and use that grid from now on");
    CLI::Option* gridName = text(result.options.gridName, "--grid-name", "NAME", kGroupData,
                                 "the name --install-grid gives it");
    CLI::Option* listGrids = flag("--list-grids", kGroupData,
                                  "list the grids with their digests, the shipped one\n"
                                  "first; * marks the one in use");
    CLI::Option* removeGrid = text(result.options.removeGrid, "--remove-grid", "NAME", kGroupData,
                                   "remove an installed grid");
    CLI::Option* printSums =
        flag("--print-sums", kGroupData, "print the integrity sums of the data files");
    CLI::Option* exportPlaces = flag("--export-places", kGroupData,
                                     "turn \"Daftar Koordinat Kota Indonesia.csv\" into its\n"
                                     ".txt listing");
    saveJob->excludes(csv);
    for (CLI::Option* other : {printSums, exportPlaces, installGrid, listGrids, removeGrid})
        for (CLI::Option* jobOption : {job, saveJob, lang})
            jobOption->excludes(other);
    extendLastLayer->needs(soil);
    soil->excludes(siteClass);
    spectrumKind->needs(spectrum);
    installGrid->needs(gridName);
    gridName->needs(installGrid);
    for (CLI::Option* administration : {installGrid, listGrids, removeGrid})
        for (CLI::Option* other : {lon,       lat,          siteClass, tmax,
                                   place,     format,       spectrum,  spectrumFormat,
                                   chart,     chartSize,    pdf,       csv,
                                   printSums, exportPlaces, ss,        s1,
                                   tl,        pga,          risk,      spectrumKind,
                                   grid})
            administration->excludes(other);
    installGrid->excludes(listGrids)->excludes(removeGrid);
    listGrids->excludes(removeGrid);

    for (CLI::Option* other : {lon, lat, place, tmax, format, spectrum, spectrumFormat, chart, pdf,
                               printSums, exportPlaces, ss, s1, tl, pga, soil})
        csv->excludes(other);
    pdfDir->needs(csv);
    chartDir->needs(csv);
    threads->needs(csv);
    for (CLI::Option* other :
         {lon,   lat,       siteClass,   tmax, place,        format, spectrum, spectrumFormat,
          chart, chartSize, chartFormat, pdf,  exportPlaces, ss,     s1,       tl,
          pga,   risk,      output,      soil})
        printSums->excludes(other);
    for (CLI::Option* other :
         {lon, lat, siteClass, tmax, place, format, spectrum, spectrumFormat, chart, chartSize,
          chartFormat, pdf, ss, s1, tl, pga, risk, output, soil})
        exportPlaces->excludes(other);
    spectrumFormat->needs(spectrum);

    // CLI11 takes the arguments last first, and "--name=" for "--name" alone: it is "--name" "".
    std::vector<std::string> reversed;
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        if (arg->starts_with("--") && arg->find('=') == arg->size() - 1) {
            reversed.emplace_back();
            reversed.push_back(arg->substr(0, arg->size() - 1));
        } else {
            reversed.push_back(*arg);
        }
    }
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = kExitSuccess;
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion& version) {
        result.exitCode = kExitSuccess;
        result.output = std::string(version.what()) + '\n';
        return result;
    } catch (const CLI::Error& error) {
        result.exitCode = kExitUsage;
        result.error = refusal(app, error);
        return result;
    }
    result.error = repetition(app);
    // The chart's size and format go with a chart file, or a folder of them.
    for (const CLI::Option* option : {chartSize, chartFormat})
        if (result.error.empty() && option->count() > 0 && chart->count() == 0 &&
            chartDir->count() == 0)
            result.error = "kevcalc: " + option->get_name() + " requires --chart or --chart-dir\n";
    if (!result.error.empty()) {
        result.exitCode = kExitUsage;
        return result;
    }
    result.options.printSums = printSums->count() > 0;
    result.options.exportPlaces = exportPlaces->count() > 0;
    result.options.extendLastLayer = extendLastLayer->count() > 0;
    result.options.listGrids = listGrids->count() > 0;
    return result;
}

} // namespace kev
