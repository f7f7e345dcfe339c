// The ground-motion records of a run: the suite of its request read, each record's spectra
// computed and the suite scaled to the MCER curve of the run's class over the period range
// (ASCE 7-16 16.2.3, as SNI 1726:2019 section 11 adopts it). The run model hands the class's
// curve to the core's suite run (motions/SuiteRun.h) and keeps what every output shows.
#pragma once

#include "motions/SpectralMatching.h"
#include "motions/SuiteRun.h"
#include "results/MotionsChart.h"
#include "results/MotionsRequest.h"
#include "seismic/DesignSpectrum.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kev {

// The suite of a run, scaled; or why it could not be.
struct MotionsRun {
    MotionRequest request;
    int Kelas = 0;    // the class whose MCER curve is the target
    Suite suite;      // the rows as read: what writing the scaled records reads again
    ScalingGrid grid; // the periods, the target at each, and the range
    SuiteRunResult result;
    // The suite matched to the target, when the request asks for it (MotionRequest::match):
    // every record adjusted until its spectrum follows the target, then the criterion of
    // ASCE 7-16 16.2.3.3 on their mean.
    std::optional<SuiteMatch> match;
    // How the records' spectra on the chart and in the outputs came about: scaled; a run that
    // matches its records to the target gives its own kind.
    RecordCurveKind kind = RecordCurveKind::Scaled;
    // Empty when the suite went through: otherwise the file (the suite's or a record's) and why
    // it was refused, "suite.csv: line 3: ...", and nothing of `result` is to be shown.
    std::string failure;
    bool cancelled = false;

    bool ok() const { return failure.empty() && !cancelled; }
    // The pairs of the suite (records of two components).
    int pairs() const;
};

// A record's factor, as a job keeps it.
struct MotionFactor {
    std::string id;
    double factor = 1.0;
    bool operator==(const MotionFactor&) const = default;
};

// The factors of a suite scaled, in its order.
std::vector<MotionFactor> motionFactors(const MotionsRun& motions);

// The rows of a suite as a job keeps them in place of its file, each file by the path it was
// read from; and those rows read back as a suite file's rows are.
std::vector<MotionRecordTexts> suiteRecordTexts(const Suite& suite);
SuiteRead suiteOfRecordTexts(const std::vector<MotionRecordTexts>& records);

// Reads the suite of `request` (its file, or its rows where it has no file) and scales it to
// `mcer`, the MCER curve of class Kelas, through the core's suite run, and matches it to that curve
// when the request asks; `progress` reports each record (of the scaling, then of the matching) and
// may cancel.
MotionsRun runMotions(const MotionRequest& request, int Kelas, std::span<const SpectrumPoint> mcer,
                      const Progress& progress = {}, int threads = 0);

// The same for a suite already read (the window's, to which records may have been added).
MotionsRun runMotionsOnSuite(const MotionRequest& request, Suite suite, int Kelas,
                             std::span<const SpectrumPoint> mcer, const Progress& progress = {},
                             int threads = 0);

// The MCER curve of a class's design values as the target of `request`: to the run's Tmax, or on
// to the request's longest period where the run stops short of it.
ClassSpectrum motionTarget(const DesignValues& values, double TL, double Tmax,
                           const MotionRequest& request);

// The ground's acceleration (g), velocity (m/s) and displacement (m) of one component of a
// record after scaling by `factor`, at each sample from the record's start.
struct MotionHistory {
    double dt = 0.0;
    std::vector<double> acceleration;
    std::vector<double> velocity;
    std::vector<double> displacement;
    std::string failure; // empty when the file was read
};
MotionHistory motionHistory(const RecordSource& source, double factor);

// The curves of the chart and the JSON, as [T, Sa] points at the grid's periods.
std::vector<SpectrumPoint> motionCurve(const ScalingGrid& grid, std::span<const double> sa,
                                       double factor = 1.0);

// The chart's curves of a scaled suite: the target, each record times its factor, the mean;
// `points` keeps them while `chart` is drawn.
struct MotionsChartCurves {
    std::vector<SpectrumPoint> target;
    std::vector<std::vector<SpectrumPoint>> records;
    std::vector<SpectrumPoint> mean;
    MotionsChart chart;
};
void fillMotionsChart(const MotionsRun& motions, ReportLanguage language,
                      MotionsChartCurves& curves);

// The rows of the suite's table, as every output shows them: the id, the files, the time step,
// the duration, the PGA after scaling and the factor.
struct MotionTableRow {
    std::string id;
    std::string files; // joined with " + "
    std::string dt;    // s
    std::string duration;
    std::string pga;
    std::string factor;
};
std::vector<MotionTableRow> motionTableRows(const MotionsRun& motions);

// The lines that follow the table: the target and its class, Tmax raised, the range and where
// it came from, the damping, the common factor, the lowest ratio and where it is, fewer than 11
// pairs; then the clause of each rule. A matched suite's lines say each record's outcome; `brief`
// gives the method by its reference alone and keeps of those lines only how many matched and what
// went wrong (a record not matched, a duration changed), for the window's status, whose table
// lists the records.
std::vector<std::string> motionSummaryLines(const MotionsRun& motions, Language language,
                                            bool brief = false);

// The summary of a suite scaled, as a CSV (comma, decimal point, a header line): a row per record
// with its id, its files as the suite gives them, the names its scaled components are written
// under in `format`, its factor and the own factor before the limits and the common factor, the
// limit that held it, its PGA before and after scaling, its time step and samples. A matched
// suite's rows name the matched files and say the outcome of each record's matching instead.
std::string motionSummaryCsv(const MotionsRun& motions, RecordFormat format);
inline constexpr const char* kMotionSummaryName = "summary.csv";

// The suite as kevcalc's text report shows it: the heading, the table in columns, the lines
// above.
std::vector<std::string> motionReportLines(const MotionsRun& motions, Language language);

} // namespace kev
