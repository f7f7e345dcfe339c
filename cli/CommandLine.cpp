#include "cli/CommandLine.h"

#include "cli/JobOptions.h"
#include "cli/Kevcalc.h"
#include "data/Format.h"
#include "data/Routines.h"
#include "data/TextEncoding.h"
#include "data/Version.h"
#include "results/InputRanges.h"
#include "seismic/DesignCategory.h"
#include "seismic/SiteClass.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <string_view>

namespace kev {

namespace {

constexpr const char* kSynopsis =
    R"(Usage: kevcalc --lon X --lat Y [--class CLASS] [--risk I|II|III|IV] [outputs]
  or:  kevcalc --ss SS --s1 S1 --tl TL [--pga PGA] [--lon X --lat Y] [as above]
  or:  kevcalc --soil FILE [--extend-last-layer] [--format text|json] [as above]
  or:  kevcalc --csv FILE|- [--class CLASS] [--risk I|II|III|IV] [batch outputs]
  or:  kevcalc --job FILE [options that replace the job's] [--save-job FILE]
  or:  kevcalc SITE --risk I|II|III|IV --building FILE --system CODE[,CODE]
  or:  kevcalc --list-systems
  or:  kevcalc --records SUITE --period T|--period-range A,B [a site as above]
  or:  kevcalc --print-sums | --export-places
  or:  kevcalc --install-grid DIR --grid-name NAME | --list-grids
  or:  kevcalc --remove-grid NAME
The outputs of a site: [--tmax T] [--place NAME] [--format text|json]
  [--spectrum FILE|- [--spectrum-format csi|plain] [--spectrum-kind KIND]]
  [--chart FILE|- [--chart-size WxH] [--chart-format png|svg|pdf]]
  [--pdf FILE|-] [--lang id|en] [--output FILE] [--save-job FILE]
The records of a site: [--periods LIST] [--damping PERCENT]
  [--records-out DIR [--record-format at2|column|time-value]]
  [--match [--match-tolerance PERCENT] [--match-iterations N]]
The outputs of a batch: [--output-dialect comma|semicolon] [--output FILE]
  [--pdf-dir DIR] [--chart-dir DIR] [--chart-format png|svg|pdf] [--threads N]
Every form takes --data DIR; a site and a batch take --grid NAME.

Computes the design response spectrum of SNI 1726:2019 at a site from the
0.1-degree hazard grid, or from the site's hazard values given with --ss, --s1,
--tl and --pga: the hazard values, the site coefficients, the design values,
the curve and the MCER curve; with --risk also the seismic design category
(KDS). Besides the report it writes the spectrum for analysis programs, the
chart as the program's window draws it, and a PDF report to hand in. With a
building, also its equivalent lateral forces (SNI 1726:2019 section 7.8): SITE
is a site or entered values with one class, and the outputs are as above.
)";

// Closes the help, below the option groups. The exit statuses are written out by hand, so a change
// to the kExit constants has to be repeated here.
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
constexpr const char* kGroupForces = "Lateral forces of a building";
constexpr const char* kGroupMotions = "Ground-motion records, scaled to the MCER curve";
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
        for (const char* group : {kGroupSite, kGroupHazard, kGroupOutputs, kGroupForces,
                                  kGroupMotions, kGroupJob, kGroupBatch, kGroupData, kGroupHelp}) {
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
    // The options are gone through as declared, not as typed: of two repeated ones, the one
    // declared first is named.
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 1)
            return "kevcalc: " + option->get_name() + " may be given only once\n";
    return {};
}

// The edits (a letter put in, left out, changed, or two neighbours swapped) that turn `a` into
// `b`: their optimal string alignment distance.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The long options nearest to a mistyped one ("--clas" is "--class" with a letter left out), in
// the parser's order; none when even the nearest is more than a slip away: two edits, and no more
// than a third of what was typed.
std::vector<std::string> nearestOptions(const CLI::App& app, std::string_view typed) {
    const std::size_t most = std::min<std::size_t>(2, std::max<std::size_t>(1, typed.size() / 3));
    std::size_t nearest = most;
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options())
        for (const std::string& name : option->get_lnames()) {
            const std::size_t distance = editDistance(typed, name);
            if (distance > nearest)
                continue;
            if (distance < nearest)
                names.clear();
            nearest = distance;
            names.push_back("--" + name);
        }
    return names;
}

// " (did you mean --class?)" after the arguments left over, for the first that reads as a
// mistyped long option (" (did you mean --class for --clas?)" when more than one is left over),
// else " (see kevcalc --help)".
std::string suggestion(const CLI::App& app) {
    const std::vector<std::string> remaining = app.remaining();
    std::vector<std::string_view> typedOptions;
    for (const std::string& argument : remaining)
        if (argument.starts_with("--"))
            typedOptions.push_back(std::string_view(argument).substr(0, argument.find('=')));
    for (const std::string_view typed : typedOptions) {
        const std::vector<std::string> names = nearestOptions(app, typed.substr(2));
        if (names.empty())
            continue;
        std::string text = " (did you mean ";
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
        if (typedOptions.size() > 1)
            text += " for " + std::string(typed);
        return text + "?)";
    }
    return " (see kevcalc --help)";
}

// The message of a refused command line: about a repeated option, else CLI11's, with what a
// mistyped option may have meant; on one line, whatever the values typed hold.
std::string refusal(const CLI::App& app, const CLI::Error& error) {
    if (std::string repeated = repetition(app); !repeated.empty())
        return repeated;
    std::string what = blankControls(error.what());
    if (!what.empty() && what.front() >= 'A' && what.front() <= 'Z')
        what.front() = static_cast<char>(what.front() - 'A' + 'a');
    const bool extras = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
    return "kevcalc: " + what + (extras ? suggestion(app) : " (see kevcalc --help)") + '\n';
}

// The words an option takes, in the help's order; CLI11 refuses any other value while it reads
// the command line and lists these in its message. `spelling` (when given) turns what was typed
// into the word it spells, as the option's own reader takes it (letter case, blanks around it);
// the value itself goes on as typed, to that reader.
CLI::IsMember oneOf(std::vector<std::string> words,
                    std::function<std::string(std::string)> spelling = nullptr) {
    return CLI::IsMember(std::move(words), std::move(spelling));
}

// The site class typed, as its code ("d" and " SD " are "SD"), or as typed.
std::string classSpelling(std::string typed) {
    const std::optional<SiteClass> named = siteClassFromCode(typed);
    if (!named)
        return typed;
    return *named == SiteClass::All ? std::string("all")
                                    : std::string(siteClass(static_cast<int>(*named)).code);
}

// The risk category typed, as its name ("iv" is "IV"), or as typed.
std::string riskSpelling(std::string typed) {
    const std::optional<RiskCategory> category = riskCategoryFromText(typed);
    return category ? std::string(riskCategoryName(*category)) : typed;
}

// The risk categories' names.
std::vector<std::string> riskWords() {
    std::vector<std::string> words;
    for (const RiskCategory category :
         {RiskCategory::I, RiskCategory::II, RiskCategory::III, RiskCategory::IV})
        words.emplace_back(riskCategoryName(category));
    return words;
}

// The site classes' codes and "all", as --class takes them.
std::vector<std::string> classWords() {
    std::vector<std::string> words;
    for (const SiteClassFacts& facts : kSiteClasses)
        words.push_back(facts.id == SiteClass::All ? std::string("all") : std::string(facts.code));
    return words;
}

// kevcalc's options on CLI11's parser, in the help's groups and order, and the rules between
// them. The values typed go into `options`.
class OptionParser {
public:
    explicit OptionParser(Options& options);
    OptionParser(const OptionParser&) = delete;
    OptionParser& operator=(const OptionParser&) = delete;

    CLI::App app{"", "kevcalc"};
    // The options the rules and the results refer to, by group.
    CLI::Option *lon = nullptr, *lat = nullptr, *siteClass = nullptr, *soil = nullptr,
                *extendLastLayer = nullptr, *risk = nullptr, *place = nullptr;
    CLI::Option *ss = nullptr, *s1 = nullptr, *tl = nullptr, *pga = nullptr;
    CLI::Option *tmax = nullptr, *format = nullptr, *spectrum = nullptr, *spectrumFormat = nullptr,
                *spectrumKind = nullptr, *chart = nullptr, *chartSize = nullptr,
                *chartFormat = nullptr, *pdf = nullptr, *output = nullptr;
    CLI::Option *job = nullptr, *saveJob = nullptr, *lang = nullptr;
    CLI::Option *building = nullptr, *system = nullptr, *rsaShear = nullptr,
                *taFromStories = nullptr, *listSystems = nullptr;
    CLI::Option *records = nullptr, *period = nullptr, *periodRange = nullptr, *periods = nullptr,
                *damping = nullptr, *recordsOut = nullptr, *recordFormat = nullptr;
    CLI::Option *match = nullptr, *matchTolerance = nullptr, *matchIterations = nullptr;
    CLI::Option *csv = nullptr, *pdfDir = nullptr, *chartDir = nullptr, *threads = nullptr;
    CLI::Option *grid = nullptr, *installGrid = nullptr, *gridName = nullptr, *listGrids = nullptr,
                *removeGrid = nullptr, *printSums = nullptr, *exportPlaces = nullptr;

private:
    CLI::Option* text(std::optional<std::string>& target, const char* name,
                      const char* metavariable, const char* group, const std::string& help);
    CLI::Option* flag(const char* name, const char* group, const char* help);
    void declareSiteOptions();
    void declareHazardOptions();
    void declareOutputOptions();
    void declareForceOptions();
    void declareJobOptions();
    void declareMotionOptions();
    void declareBatchOptions();
    void declareDataOptions();
    void relateOptions();

    Options& options_;
};

OptionParser::OptionParser(Options& options) : options_(options) {
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(24);
    app.formatter(formatter);
    app.footer(kFooter);
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.set_help_flag("-h,--help", "print this help and exit")->group(kGroupHelp);
    app.set_version_flag("--version", std::string("kevcalc ") + kVersion,
                         "print the version and exit")
        ->group(kGroupHelp);
    declareSiteOptions();
    declareHazardOptions();
    declareOutputOptions();
    declareForceOptions();
    declareJobOptions();
    declareMotionOptions();
    declareBatchOptions();
    declareDataOptions();
    relateOptions();
}

// An option that takes a value, kept as typed in `target`.
CLI::Option* OptionParser::text(std::optional<std::string>& target, const char* name,
                                const char* metavariable, const char* group,
                                const std::string& help) {
    return app
        .add_option_function<std::string>(
            name, [&target](const std::string& value) { target = value; }, help)
        ->option_text(metavariable)
        ->type_name("value")
        ->group(group);
}

// A switch, given or not: "--name=false" is refused.
CLI::Option* OptionParser::flag(const char* name, const char* group, const char* help) {
    return app.add_flag(name)->description(help)->group(group)->disable_flag_override();
}

// Each line of a description within 80 columns: 56 characters beside the options.

// --lon, --lat, the class or the soil log, the risk category and the place.
void OptionParser::declareSiteOptions() {
    lon = text(options_.lon, "--lon", "X", kGroupSite,
               "longitude in decimal degrees east, \".\" as decimal point");
    lat = text(options_.lat, "--lat", "Y", kGroupSite,
               "latitude in decimal degrees; south is negative");
    siteClass = text(options_.siteClass, "--class", "CLASS", kGroupSite,
                     "site class (see below) or all; default SE")
                    ->check(oneOf(classWords(), classSpelling));
    soil = text(options_.soil, "--soil", "FILE|-", kGroupSite,
                "site class from a soil log (CSV of layers; -: stdin);\n"
                "without a site, the classification alone");
    extendLastLayer =
        flag("--extend-last-layer", kGroupSite, "the soil log's last layer goes on to 30 m deep");
    risk = text(options_.risk, "--risk", "I|II|III|IV", kGroupSite,
                "risk category: adds Ie and the seismic design\n"
                "category (KDS)")
               ->check(oneOf(riskWords(), riskSpelling));
    place = text(options_.place, "--place", "NAME", kGroupSite, "place name printed in the report");
}

// The hazard values typed in, in place of the grid's.
void OptionParser::declareHazardOptions() {
    ss = text(options_.ss, "--ss", "SS", kGroupHazard, "Ss in g, " + rangeText(kSsRange));
    s1 = text(options_.s1, "--s1", "S1", kGroupHazard, "S1 in g, " + rangeText(kS1Range));
    tl = text(options_.tl, "--tl", "TL", kGroupHazard, "TL in s, " + rangeText(kTLRange));
    pga = text(options_.pga, "--pga", "PGA", kGroupHazard,
               "PGA in g, " + rangeText(kPgaRange) + "; without it PGA is not given");
}

// The outputs of a site: Tmax, the report's format, the spectrum, chart and PDF files.
void OptionParser::declareOutputOptions() {
    tmax = text(options_.tmax, "--tmax", "T", kGroupOutputs,
                "longest period of the curve, " + rangeText(kTmaxRange) + " s\n(default " +
                    formatShortest(kDefaultTmax) + ")");
    format = text(options_.format, "--format", "text|json", kGroupOutputs,
                  "the report (text, the default) or every value (json)")
                 ->check(oneOf({"text", "json"}));
    spectrum = text(options_.spectrum, "--spectrum", "FILE|-", kGroupOutputs,
                    "also the class's curve as \"T<TAB>Sa\" lines\n"
                    "(-: only that, to stdout)");
    spectrumFormat = text(options_.spectrumFormat, "--spectrum-format", "csi|plain", kGroupOutputs,
                          "the spectrum file for ETABS, SAP2000, CSiBridge (csi,\n"
                          "the default) or bare \"T Sa\" lines (plain)")
                         ->check(oneOf({"csi", "plain"}));
    spectrumKind = text(options_.spectrumKind, "--spectrum-kind", "design|mcer", kGroupOutputs,
                        "the curve --spectrum writes: design (default) or MCER")
                       ->check(oneOf({"design", "mcer"}));
    chart = text(options_.chart, "--chart", "FILE|-", kGroupOutputs,
                 "also the chart: PNG, SVG or PDF by the extension or\n"
                 "--chart-format (-: stdout)");
    chartSize = text(options_.chartSize, "--chart-size", "WxH", kGroupOutputs,
                     "the chart's size in pixels (default 855x520)");
    chartFormat = text(options_.chartFormat, "--chart-format", "png|svg|pdf", kGroupOutputs,
                       "the chart's format, in place of the name's extension")
                      ->check(oneOf({"png", "svg", "pdf"}, CLI::ignore_case));
    pdf = text(options_.pdf, "--pdf", "FILE|-", kGroupOutputs,
               "also the report as an A4 PDF: the values, the chart\n"
               "and the points (-: stdout)");
    output = text(options_.output, "--output", "FILE", kGroupOutputs,
                  "what goes to stdout into FILE instead, whole or not\n"
                  "at all (a batch's CSV too)");
}

// The building, its systems and periods, and the table of systems.
void OptionParser::declareForceOptions() {
    building = text(options_.building, "--building", "FILE|-", kGroupForces,
                    "also the lateral forces of a building: a CSV of its\n"
                    "levels (level, elevation or height, weight)");
    system = text(options_.system, "--system", "CODE[,CODE]", kGroupForces,
                  "the structural system of X (and of Y, default X's),\n"
                  "its number in the table (--list-systems)");
    rsaShear = text(options_.rsaShear, "--rsa-shear", "V[,V]", kGroupForces,
                    "the base shear of the modal analysis in X (and Y) in\n"
                    "kN: its scale factor to V");
    taFromStories = flag("--ta-from-stories", kGroupForces,
                         "Ta = 0.1 N for moment frames of up to 12 stories\n"
                         "of at least 3 m");
    listSystems = flag("--list-systems", kGroupForces,
                       "print the table of structural systems: R, Omega0,\n"
                       "Cd and height limits");
}

// The job read and written, and the PDF's language.
void OptionParser::declareJobOptions() {
    job = text(options_.job, "--job", "FILE|-", kGroupJob,
               "the site, class, Tmax and project of a job file\n"
               "(.kevjob; -: stdin); options given replace the job's");
    saveJob = text(options_.saveJob, "--save-job", "FILE", kGroupJob,
                   "keep the run, with --job's project, as a job file");
    lang = text(options_.lang, "--lang", "id|en", kGroupJob,
                "the PDF report in Indonesian (id, the default) or\n"
                "English (en)")
               ->check(oneOf({"id", "en"}));
}

// The suite of ground-motion records, its period range and the scaled records written out.
void OptionParser::declareMotionOptions() {
    records = text(options_.records, "--records", "SUITE", kGroupMotions,
                   "the CSV of a suite of records (id, file1, file2,\n"
                   "units, dt, scale_min, scale_max), scaled to the\n"
                   "class's MCER curve (ASCE 7-16 16.2.3)");
    period = text(options_.period, "--period", "T[,T]", kGroupMotions,
                  "the building's first-mode period, s, of X (and Y):\n"
                  "the records' range is 0.2 T to 2.0 T of the larger;\n"
                  "the lateral forces' T, used up to Cu Ta (default Ta)");
    periodRange = text(options_.periodRange, "--period-range", "A,B", kGroupMotions,
                       "the period range, s, in place of --period");
    periods = text(options_.periods, "--periods", "LIST", kGroupMotions,
                   "periods the spectra are also computed at, s, as\n"
                   "T1,T2,...");
    damping = text(options_.damping, "--damping", "PERCENT", kGroupMotions,
                   "the oscillators' damping, " + rangeText(kDampingRange) + " % (default " +
                       formatShortest(kDefaultDampingPercent) + ")");
    recordsOut = text(options_.recordsOut, "--records-out", "DIR", kGroupMotions,
                      "every component scaled into DIR, as <id>-1, <id>-2,\n"
                      "and summary.csv");
    recordFormat = text(options_.recordFormat, "--record-format", "at2|column|time-value",
                        kGroupMotions, "the scaled records' format (default at2)")
                       ->check(oneOf({"at2", "column", "time-value"}));
    match = flag("--match", kGroupMotions,
                 "match each record to the target in place of scaling\n"
                 "it (Al Atik and Abrahamson 2010; ASCE 7-16\n"
                 "16.2.3.3), written as <id>-1-matched, ...");
    matchTolerance = text(options_.matchTolerance, "--match-tolerance", "PERCENT", kGroupMotions,
                          "every period of the range within +/- PERCENT of\n"
                          "the target, " +
                              rangeText(kMatchToleranceRange) + " % (default " +
                              formatShortest(kDefaultMatchTolerancePercent) + ")");
    matchIterations = text(options_.matchIterations, "--match-iterations", "N", kGroupMotions,
                           "the matching's iteration limit, " + rangeText(kMatchIterationsRange) +
                               " (default " + formatInt(kDefaultMatchIterationsCount, 0) + ")");
}

// The batch and its outputs.
void OptionParser::declareBatchOptions() {
    csv = text(options_.csv, "--csv", "FILE|-", kGroupBatch,
               "sites from a CSV file (-: stdin); a CSV row per site\n"
               "and class to stdout");
    text(options_.outputDialect, "--output-dialect", "comma|semicolon", kGroupBatch,
         "comma and decimal point (the default), or semicolon\n"
         "and decimal comma for a spreadsheet set to Indonesian")
        ->check(oneOf({"comma", "semicolon"}))
        ->needs(csv);
    pdfDir = text(options_.pdfDir, "--pdf-dir", "DIR", kGroupBatch,
                  "a PDF report per row and class into DIR, named by\n"
                  "the row's id");
    chartDir = text(options_.chartDir, "--chart-dir", "DIR", kGroupBatch,
                    "a chart per row and class into DIR (--chart-format,\n"
                    "default png)");
    threads = text(options_.threads, "--threads", "N", kGroupBatch,
                   "N worker threads, 1 to 64 (default: one per processor\n"
                   "allowed)");
}

// The data folder, the grids and their administration, the sums and the place list.
void OptionParser::declareDataOptions() {
    text(options_.data, "--data", "DIR", kGroupData,
         "folder of the data files (default: the program's,\n"
         "the user's, then the installed folder)");
    grid = text(options_.grid, "--grid", "NAME", kGroupData,
                "the hazard grid of this run: an installed one, or\n"
                "shipped");
    installGrid = text(options_.installGrid, "--install-grid", "DIR", kGroupData,
                       "install DIR's PGA-SS-S1.CSV and TL.CSV into the\n"
                       "user's folder and use that grid from now on");
    gridName = text(options_.gridName, "--grid-name", "NAME", kGroupData,
                    "the name --install-grid gives it");
    listGrids = flag("--list-grids", kGroupData,
                     "list the grids with their digests, the shipped one\n"
                     "first; * marks the one in use");
    removeGrid =
        text(options_.removeGrid, "--remove-grid", "NAME", kGroupData, "remove an installed grid");
    printSums = flag("--print-sums", kGroupData, "print the integrity sums of the data files");
    exportPlaces = flag("--export-places", kGroupData,
                        "turn \"Daftar Koordinat Kota Indonesia.csv\" into its\n"
                        ".txt listing");
}

// What goes with what: the options one needs, and those that exclude one another.
void OptionParser::relateOptions() {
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
    for (CLI::Option* forceOption : {building, system, rsaShear, taFromStories})
        for (CLI::Option* other :
             {csv, printSums, exportPlaces, installGrid, listGrids, removeGrid})
            forceOption->excludes(other);
    for (CLI::Option* other :
         {lon,    lat,    siteClass, tmax,          place,       format,    spectrum,   chart,
          pdf,    csv,    printSums, exportPlaces,  ss,          s1,        tl,         pga,
          risk,   soil,   job,       saveJob,       installGrid, listGrids, removeGrid, building,
          system, period, rsaShear,  taFromStories, output,      grid,      records})
        listSystems->excludes(other);

    // Without --records they stand over a job's records (applyJobOptions).
    matchTolerance->needs(match);
    matchIterations->needs(match);
    period->excludes(periodRange);
    for (CLI::Option* other : {csv, printSums, exportPlaces, installGrid, listGrids, removeGrid})
        records->excludes(other);
}

// The arguments as CLI11 takes them: last first, and "--name=" for "--name" alone as "--name" "".
std::vector<std::string> reversedArguments(const std::vector<std::string>& args) {
    std::vector<std::string> reversed;
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        if (arg->starts_with("--") && arg->find('=') == arg->size() - 1) {
            reversed.emplace_back();
            reversed.push_back(arg->substr(0, arg->size() - 1));
        } else {
            reversed.push_back(*arg);
        }
    }
    return reversed;
}

// The message about the chart's size or format given without a chart file or a folder of them,
// or an empty text.
std::string chartOptionsAlone(const OptionParser& parser) {
    for (const CLI::Option* option : {parser.chartSize, parser.chartFormat})
        if (option->count() > 0 && parser.chart->count() == 0 && parser.chartDir->count() == 0)
            return "kevcalc: " + option->get_name() + " requires --chart or --chart-dir\n";
    return {};
}

// The texts a run prints, the request's (kSiteTextOptions), in UTF-8: bytes of an argument that
// are not UTF-8 become U+FFFD. File names are left as given; the options' words were checked.
void keepUtf8(Options& options) {
    for (const SiteTextOption& text : kSiteTextOptions) {
        // The records' suite and folder are file names: left as given.
        if (text.option == &Options::records || text.option == &Options::recordsOut)
            continue;
        if (std::optional<std::string>& value = options.*text.option)
            *value = validUtf8(*value);
    }
    // The texts of the lateral forces' options; --building's file name is left as given.
    for (std::optional<std::string>* text : {&options.system, &options.rsaShear})
        if (*text)
            **text = validUtf8(**text);
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    OptionParser parser(result.options);
    CLI::App& app = parser.app;
    try {
        try {
            app.parse(reversedArguments(args));
        } catch (const CLI::ValidationError&) {
            // CLI11 checks the values before it looks at --help: the help still comes first.
            if (app.get_help_ptr()->count() > 0)
                throw CLI::CallForHelp();
            throw;
        }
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
    if (result.error.empty())
        result.error = chartOptionsAlone(parser);
    if (!result.error.empty()) {
        result.exitCode = kExitUsage;
        return result;
    }
    result.options.printSums = parser.printSums->count() > 0;
    result.options.exportPlaces = parser.exportPlaces->count() > 0;
    result.options.extendLastLayer = parser.extendLastLayer->count() > 0;
    result.options.listGrids = parser.listGrids->count() > 0;
    result.options.taFromStories = parser.taFromStories->count() > 0;
    result.options.listSystems = parser.listSystems->count() > 0;
    result.options.match = parser.match->count() > 0;
    keepUtf8(result.options);
    return result;
}

} // namespace kev
