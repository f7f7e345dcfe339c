// The command line of kevcalc: its options, the help and the version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kev {

// The options given; one not given is empty (false for the switches).
struct Options {
    std::optional<std::string> lon;
    std::optional<std::string> lat;
    std::optional<std::string> siteClass;
    std::optional<std::string> tmax;
    std::optional<std::string> place;
    std::optional<std::string> format;
    std::optional<std::string> spectrum;
    std::optional<std::string> spectrumFormat;
    std::optional<std::string> chart;
    std::optional<std::string> chartSize;
    std::optional<std::string> chartFormat;
    std::optional<std::string> pdf;
    std::optional<std::string> csv;
    // The batch output's dialect: "comma" or "semicolon".
    std::optional<std::string> outputDialect;
    // With --csv: the folders that take a PDF report and a chart per row and class.
    std::optional<std::string> pdfDir;
    std::optional<std::string> chartDir;
    // With --csv: the number of worker threads, in place of one per processor allowed.
    std::optional<std::string> threads;
    std::optional<std::string> data;
    // Hazard values typed in, in place of the grid's.
    std::optional<std::string> ss;
    std::optional<std::string> s1;
    std::optional<std::string> tl;
    std::optional<std::string> pga;
    std::optional<std::string> risk;
    std::optional<std::string> spectrumKind;
    // What would go to standard output goes to this file instead, put in place whole.
    std::optional<std::string> output;
    // The site class from a soil log, in place of --class.
    std::optional<std::string> soil;
    bool extendLastLayer = false;
    bool printSums = false;
    bool exportPlaces = false;
    // The hazard grids: the one of this run, and installing, listing and removing them.
    std::optional<std::string> grid;
    std::optional<std::string> installGrid;
    std::optional<std::string> gridName;
    std::optional<std::string> removeGrid;
    bool listGrids = false;
    // A suite of ground-motion records (--records) scaled to the class's MCER curve over the range
    // of the building's period (--period) or a range given (--period-range); the scaled records
    // written into a folder (--records-out) in a format (--record-format).
    std::optional<std::string> records;
    std::optional<std::string> period;
    std::optional<std::string> periodRange;
    std::optional<std::string> periods;
    std::optional<std::string> damping;
    std::optional<std::string> recordsOut;
    std::optional<std::string> recordFormat;
    // The records matched to the target in place of scaled (--match), within a tolerance
    // (--match-tolerance) or an iteration limit (--match-iterations).
    bool match = false;
    std::optional<std::string> matchTolerance;
    std::optional<std::string> matchIterations;
    // The job: read (--job), written after the run (--save-job); the PDF's language (--lang).
    std::optional<std::string> job;
    std::optional<std::string> saveJob;
    std::optional<std::string> lang;
    // The lateral forces of a building: its levels' CSV file, the systems of X and Y, the periods
    // and base shears of the user's analysis ("X" or "X,Y"), Ta from the number of stories; and
    // the table of systems.
    std::optional<std::string> building;
    std::optional<std::string> system;
    std::optional<std::string> rsaShear;
    bool taFromStories = false;
    bool listSystems = false;
};

struct CommandLine {
    Options options;
    // Set when the run ends with the reading of the command line: kExitSuccess for --help and
    // --version, whose text is in `output`; kExitUsage for an unknown, repeated or conflicting
    // option, a missing value or a value that is none of the option's words (--format, --class,
    // --risk, ...), with the one-line message in `error`: it lists the words, or names the option
    // a mistyped one may have meant.
    std::optional<int> exitCode;
    std::string output;
    std::string error;
};

// Reads `args` (without the program name). Each option may be given once, as "--name value" or
// "--name=value"; sites (--lon, --lat, or the entered values --ss, --s1, --tl, --pga), --csv,
// --print-sums and --export-places exclude one another, --csv takes neither --place, --tmax,
// --format, --spectrum, --chart nor --pdf, --output-dialect needs --csv, --print-sums and
// --export-places take nothing but
// --data, --spectrum-kind and --spectrum-format need --spectrum and --chart-size and
// --chart-format need --chart.
// --install-grid and --grid-name go together; they, --list-grids and --remove-grid take no site,
// --csv, --grid or one another.
// --records takes no --csv; --period and --period-range exclude one another; --match-tolerance and
// --match-iterations need --match.
CommandLine parseCommandLine(const std::vector<std::string>& args);

} // namespace kev
