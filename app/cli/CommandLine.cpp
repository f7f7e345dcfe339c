/*
 * Turns the argument list into options, or into an exit code with the text to print. Options are
 * defined first, then the rules on which of them need or exclude each other, and CLI11 applies
 * both when it parses the reversed arguments. Values are kept as typed text, so a number or name
 * that makes no sense still passes here. After the parse come the rules that CLI11 is not given,
 * and last the flags are copied into the result.
 */
#include "CommandLine.h"

#include "Kevcalc.h"
#include "data/Version.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace kev {

namespace {

// Printed by HelpFormatter in place of CLI11's usage line, so a new option or form has to be added
// here by hand as well as in parseCommandLine().
constexpr const char* kSynopsis =
    R"(Usage: kevcalc --lon X --lat Y [--class CLASS] [--tmax T] [--place NAME] [--format text|json]
               [--chart FILE|- [--chart-size WxH] [--chart-format png|svg|pdf]]
               [--pdf FILE|-] [--risk I|II|III|IV] [--output FILE]
  or:  kevcalc --lon X --lat Y --class CLASS --spectrum FILE|- [--spectrum-format csi|plain]
               [--spectrum-kind design|mcer] [--tmax T] [--place NAME] [--chart FILE] [--pdf FILE]
  or:  kevcalc --ss SS --s1 S1 --tl TL [--pga PGA] [--lon X --lat Y] [other options as above]
  or:  kevcalc --csv FILE|- [--class CLASS] [--risk I|II|III|IV] [--output FILE]
  or:  kevcalc --soil FILE [--extend-last-layer] [--format text|json] [a site as above]
  or:  kevcalc --print-sums
  or:  kevcalc --export-places
  or:  kevcalc --install-grid DIR --grid-name NAME | --list-grids | --remove-grid NAME

Computes the design response spectrum of SNI 1726:2019 at a site from the 0.1-degree
hazard grid, or from the site's hazard values given with --ss, --s1, --tl and --pga: the
hazard values, the site coefficients, the design values, the curve and the MCER curve;
with --risk also the seismic design category (KDS). Besides the report it writes the
spectrum for analysis programs, the chart as the program's window draws it, and a PDF
report to hand in. The site and batch forms take --risk. Each form takes --data DIR, the
folder of the data files. --install-grid checks another grid's two files and installs it
for both programs as the grid in use; --grid NAME picks a grid for one run.
)";

constexpr const char* kFooter =
    R"(Site classes: SA, SB or SBC, SC, SD, SE, or A to E, any letter case; all for
the five together. SF (F) needs a site-specific analysis and is refused.

Exit status:
  0  success
  1  a data file failed its integrity check
  2  usage or input error: a bad option, a refused site, a bad batch row, a file that cannot
     be read, or an output file refused as a target (nothing is changed then)
  3  output lost: standard output or an output file could not be written)";

// The help of CLI11 with the synopsis above in place of its usage line, and no
// "Excludes: ..." after the options.
class HelpFormatter : public CLI::Formatter {
public:
    // The synopsis already describes the program, so the description part of the help stays empty.
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App*, std::string) const override { return kSynopsis; }
    // Shows just the text set with option_text(), as in "--lon X". A flag has no such text and
    // gets nothing after its name.
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_option_text().empty() ? "" : " " + option->get_option_text();
    }
};

// The message about an option given more than once, or an empty text.
std::string repetition(const CLI::App& app) {
    // Looks at the options in the order they were defined, so with several repeated ones the
    // message names the one defined first, not the one typed first.
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 1)
            return "kevcalc: " + option->get_name() + " may be given only once\n";
    return {};
}

// The message of a refused command line: about a repeated option, else CLI11's.
std::string refusal(const CLI::App& app, const CLI::Error& error) {
    // A repeat is looked for before CLI11's own message is used, so that it gets the same wording
    // whether the parse threw or went through.
    if (std::string repeated = repetition(app); !repeated.empty())
        return repeated;
    std::string what = error.what();
    // The message follows "kevcalc: ", so a leading capital becomes small. Just A to Z are
    // changed: a message that begins with an option name such as "--lon" stays as it is.
    if (!what.empty() && what.front() >= 'A' && what.front() <= 'Z')
        what.front() = static_cast<char>(what.front() - 'A' + 'a');
    return "kevcalc: " + what + '\n';
}

} // namespace

// Gives one of three results: exit code success with text for help or version, the usage code with
// an error message, or the filled options with the exit code left untouched. The caller has to
// look at the exit code before it uses the options, because a refused line may have filled some of
// them.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    CLI::App app("", "kevcalc");
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(24);
    app.formatter(formatter);
    app.footer(kFooter);
    // Set before the options are added, because CLI11 copies these defaults into each option as it
    // is created. With Throw, a repeated value is an error and not silently the first or last one.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", std::string("kevcalc ") + kVersion,
                         "print the version and exit");

    // Adds an option whose value is stored in `target` as typed. The callback keeps a reference to
    // the target, and `result` outlives the parse, so the reference holds. An option that is not
    // given leaves its target without a value, which keeps it apart from one given as empty text.
    const auto text = [&](std::optional<std::string>& target, const char* name,
                          const char* metavariable, const char* help) {
        return app
            .add_option_function<std::string>(
                name, [&target](const std::string& value) { target = value; }, help)
            ->option_text(metavariable)
            ->type_name("value");
    };
    // The pointers returned from here on are kept for the rules further down. Defaults named in
    // the help texts, such as SE or 6, are not filled in here: the option just stays without a
    // value.
    CLI::Option* lon = text(result.options.lon, "--lon", "X",
                            "site longitude in decimal degrees east (\".\" as decimal point)");
    CLI::Option* lat = text(result.options.lat, "--lat", "Y",
                            "site latitude in decimal degrees; south is negative");
    CLI::Option* siteClass = text(result.options.siteClass, "--class", "CLASS",
                                  "site class, see below, or all (default SE)");
    CLI::Option* tmax = text(result.options.tmax, "--tmax", "T",
                             "longest period of the curve, above 0 up to 20 s (default 6)");
    CLI::Option* place =
        text(result.options.place, "--place", "NAME", "place name printed in the report");
    CLI::Option* format = text(result.options.format, "--format", "text|json",
                               "the report (text, the default) or every value (json)");
    CLI::Option* spectrum =
        text(result.options.spectrum, "--spectrum", "FILE|-",
             "also write the class's curve as \"T<TAB>Sa\" lines (-: only that, to stdout)");
    CLI::Option* spectrumFormat =
        text(result.options.spectrumFormat, "--spectrum-format", "csi|plain",
             "the spectrum file for ETABS, SAP2000, CSiBridge (csi, the default) or bare "
             "\"T Sa\" lines (plain)");
    CLI::Option* chart =
        text(result.options.chart, "--chart", "FILE|-",
             "also write the chart: PNG, SVG or PDF by extension or --chart-format (-: stdout)");
    CLI::Option* chartSize = text(result.options.chartSize, "--chart-size", "WxH",
                                  "the chart's size in pixels (default 855x520, the window's)");
    CLI::Option* chartFormat = text(result.options.chartFormat, "--chart-format", "png|svg|pdf",
                                    "the chart's format, in place of the name's extension");
    CLI::Option* pdf =
        text(result.options.pdf, "--pdf", "FILE|-",
             "also write the report as a PDF: A4, the values, chart and points (-: stdout)");
    CLI::Option* output = text(result.options.output, "--output", "FILE",
                               "write what goes to stdout into FILE instead, whole or not at all");
    CLI::Option* csv =
        text(result.options.csv, "--csv", "FILE|-",
             "sites from a CSV file (-: stdin); a CSV row per site and class to stdout");
    CLI::Option* pdfDir =
        text(result.options.pdfDir, "--pdf-dir", "DIR",
             "with --csv: a PDF report per row and class into DIR, named by the row's id");
    CLI::Option* chartDir =
        text(result.options.chartDir, "--chart-dir", "DIR",
             "with --csv: a chart per row and class into DIR (--chart-format, default png)");
    CLI::Option* threads =
        text(result.options.threads, "--threads", "N",
             "with --csv: N worker threads, 1 to 64 (default: one per processor allowed)");
    // Without disable_flag_override(), "--print-sums=false" would be accepted, and the count()
    // test at the end would still take the flag as given.
    CLI::Option* printSums = app.add_flag("--print-sums")
                                 ->description("print the integrity sums of the data files")
                                 ->disable_flag_override();
    CLI::Option* exportPlaces =
        app.add_flag("--export-places")
            ->description("turn \"Daftar Koordinat Kota Indonesia.csv\" into its .txt listing")
            ->disable_flag_override();
    // No pointer is kept, because no rule below names --data: it goes with every form.
    text(result.options.data, "--data", "DIR",
         "folder of the data files (default: the program's, user, then installed folder)");
    CLI::Option* ss = text(result.options.ss, "--ss", "SS",
                           "entered Ss in g (0.001 <= Ss <= 4), in place of the grid's values");
    CLI::Option* s1 = text(result.options.s1, "--s1", "S1", "entered S1 in g (0.001 <= S1 <= 2)");
    CLI::Option* tl = text(result.options.tl, "--tl", "TL", "entered TL in s (1 <= TL <= 20)");
    CLI::Option* pga = text(result.options.pga, "--pga", "PGA",
                            "entered PGA in g (0 <= PGA <= 3); without it PGA is not given");
    CLI::Option* risk = text(result.options.risk, "--risk", "I|II|III|IV",
                             "risk category: adds Ie and the seismic design category (KDS)");
    CLI::Option* soil =
        text(result.options.soil, "--soil", "FILE",
             "site class from a soil log (CSV of layers); without a site, the classification");
    CLI::Option* extendLastLayer =
        app.add_flag("--extend-last-layer")
            ->description("the soil log's last layer goes on to 30 m below the ground")
            ->disable_flag_override();
    // Extending the last layer has a meaning just for a soil log, so the flag is refused without
    // --soil.
    extendLastLayer->needs(soil);
    // The soil log yields the site class, so a class given by hand would contradict it. CLI11
    // applies an exclusion in both directions, so each pair is stated once.
    soil->excludes(siteClass);
    CLI::Option* spectrumKind = text(result.options.spectrumKind, "--spectrum-kind", "design|mcer",
                                     "the curve --spectrum writes: design (the default) or MCER");
    spectrumKind->needs(spectrum);
    CLI::Option* grid = text(result.options.grid, "--grid", "NAME",
                             "the hazard grid of this run: an installed one, or shipped");
    CLI::Option* installGrid =
        text(result.options.installGrid, "--install-grid", "DIR",
             "install the grid of DIR's PGA-SS-S1.CSV and TL.CSV and use it from now on");
    CLI::Option* gridName =
        text(result.options.gridName, "--grid-name", "NAME", "the name --install-grid gives it");
    CLI::Option* listGrids = app.add_flag("--list-grids")
                                 ->description("list the grids with their digests, the shipped "
                                               "one first; * marks the one in use")
                                 ->disable_flag_override();
    CLI::Option* removeGrid =
        text(result.options.removeGrid, "--remove-grid", "NAME", "remove an installed grid");
    // Unlike excludes(), needs() works in one direction, so both lines are required: a folder
    // without a name is refused, and so is a name without a folder.
    installGrid->needs(gridName);
    gridName->needs(installGrid);
    // Managing the installed grids does not mix with a calculation. --pdf-dir, --chart-dir and
    // --threads are not listed because they need --csv, which is; --chart-format falls to the
    // check after the parse, as both options it could go with are ruled out.
    for (CLI::Option* administration : {installGrid, listGrids, removeGrid})
        for (CLI::Option* other : {lon,       lat,          siteClass, tmax,
                                   place,     format,       spectrum,  spectrumFormat,
                                   chart,     chartSize,    pdf,       csv,
                                   printSums, exportPlaces, ss,        s1,
                                   tl,        pga,          risk,      spectrumKind,
                                   grid})
            administration->excludes(other);
    // excludes() returns the option it is called on, so both calls apply to --install-grid. With
    // the next line, the three pairs among the grid commands are covered.
    installGrid->excludes(listGrids)->excludes(removeGrid);
    listGrids->excludes(removeGrid);

    // In a batch the sites come from the rows, so options that describe one site or its files are
    // refused. --class, --risk, --output, --chart-size and --chart-format stay allowed.
    // --spectrum-kind is not listed, as it needs --spectrum, which is.
    for (CLI::Option* other : {lon, lat, place, tmax, format, spectrum, spectrumFormat, chart, pdf,
                               printSums, exportPlaces, ss, s1, tl, pga, soil})
        csv->excludes(other);
    // These three shape a batch and have no effect on a single site, so they are refused without
    // --csv.
    pdfDir->needs(csv);
    chartDir->needs(csv);
    threads->needs(csv);
    // --csv is missing from this list because its own rule above already excludes --print-sums,
    // and the grid commands do so as well.
    for (CLI::Option* other :
         {lon,   lat,       siteClass,   tmax, place,        format, spectrum, spectrumFormat,
          chart, chartSize, chartFormat, pdf,  exportPlaces, ss,     s1,       tl,
          pga,   risk,      output,      soil})
        printSums->excludes(other);
    // --print-sums is left out here, since the loop before has already excluded the pair.
    for (CLI::Option* other :
         {lon, lat, siteClass, tmax, place, format, spectrum, spectrumFormat, chart, chartSize,
          chartFormat, pdf, ss, s1, tl, pga, risk, output, soil})
        exportPlaces->excludes(other);
    spectrumFormat->needs(spectrum);

    // CLI11 takes the arguments last first, and "--name=" for "--name" alone: it is "--name" "".
    std::vector<std::string> reversed;
    // Walks the arguments backwards. For example, "--lon" "106.8" "--place=" becomes "",
    // "--place", "106.8", "--lon": the empty value is pushed before its name, because CLI11 reads
    // this list from its end.
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        // The first "=" must also be the last character, so "--place=a=" is passed on whole and
        // keeps its value "a=".
        if (arg->starts_with("--") && arg->find('=') == arg->size() - 1) {
            reversed.emplace_back();
            reversed.push_back(arg->substr(0, arg->size() - 1));
        } else {
            reversed.push_back(*arg);
        }
    }
    // CLI11 reports help and version by throwing too. Both types derive from CLI::Error, so their
    // handlers must stand before the general one, or a request for help would end as a usage
    // error.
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
    // A parse that went through is searched for repeats as well, so that a flag or option given
    // twice is refused whatever CLI11 made of it.
    result.error = repetition(app);
    // The chart's size and format go with a chart file, or a folder of them.
    for (const CLI::Option* option : {chartSize, chartFormat})
        if (result.error.empty() && option->count() > 0 && chart->count() == 0 &&
            chartDir->count() == 0)
            result.error = "kevcalc: " + option->get_name() + " requires --chart or --chart-dir\n";
    // Both checks above leave their message in result.error, and the first one found is kept; an
    // empty text means the command line is accepted.
    if (!result.error.empty()) {
        result.exitCode = kExitUsage;
        return result;
    }
    // Flags have no callback, unlike the text options, so they are read from their counts. On a
    // refused line this point is not reached and they keep their initial values.
    result.options.printSums = printSums->count() > 0;
    result.options.exportPlaces = exportPlaces->count() > 0;
    result.options.extendLastLayer = extendLastLayer->count() > 0;
    result.options.listGrids = listGrids->count() > 0;
    return result;
}

} // namespace kev
