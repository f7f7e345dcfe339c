// Spectral matching of ground-motion records in the time domain by the method of Al Atik, L. and
// Abrahamson, N. (2010), "An improved method for nonstationary spectral matching", Earthquake
// Spectra 26(3), 601-617.
//
// Each iteration takes, at every period of the range, the peak response of the record's
// oscillator, its time and its sign (peakResponses), and the misfit to the target there. It adds to
// the acceleration one improved tapered cosine wavelet per period (TaperedCosineWavelet), each
// centred so that its oscillator's response peaks at that period's peak time; their amplitudes
// solve the linear system of every wavelet's response at every period's peak time against the
// misfits, and a relaxation factor takes part of that step. The wavelets integrate to (almost)
// zero velocity and displacement, so the phases of the record, their order and its duration stay;
// where the record's ends cut a wide wavelet and the record comes to drift, it is corrected by
// removeBaseline and the next iteration sees the correction.
//
// The iterations end when every period of the range lies within the tolerance of the target, as
// the spectrum code (pseudoSpectrum, rotD) computes it on the record that is returned, or at the
// iteration limit, which is then said with the periods still outside.
//
// A pair is matched to the target by its RotD100: each iteration both components are adjusted,
// each towards the target times the ratio of its own spectrum to the pair's RotD100, so that the
// ratios follow the pair's present shape and the maximum-direction spectrum comes to the target.
#pragma once

#include "motions/BaselineCorrection.h"
#include "motions/MotionMeasures.h"
#include "motions/ResponseSpectrum.h"
#include "motions/Suite.h"
#include "motions/SuiteRun.h"
#include "motions/SuiteScaling.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The method as the outputs name it.
inline constexpr std::string_view kMatchingMethod =
    "Al Atik and Abrahamson (2010), improved tapered cosine wavelets in the time domain";
inline constexpr std::string_view kMatchingReference =
    "Al Atik, L. and Abrahamson, N. (2010), An improved method for nonstationary spectral "
    "matching, Earthquake Spectra 26(3), 601-617";

// The suite criterion for matched motions: ASCE 7-16 16.2.3.3, as SNI 1726:2019 section 11
// adopts it. The average of the matched records' maximum-direction spectra (RotD100 of pairs,
// the spectrum of single components) shall not fall below 110 % of the target anywhere in the
// period range.
inline constexpr std::string_view kMatchingClause = "ASCE 7-16 16.2.3.3";
inline constexpr double kMatchedMeanShare = 1.10;

inline constexpr double kDefaultMatchTolerance = 0.10;
inline constexpr int kDefaultMatchIterations = 30;
inline constexpr double kDefaultRelaxation = 0.7;

struct MatchOptions {
    double tolerance = kDefaultMatchTolerance; // every period within ± this share of the target
    int maxIterations = kDefaultMatchIterations;
    double relaxation = kDefaultRelaxation; // the share of each iteration's step taken, (0, 1]
    double damping = kDefaultDamping;
    // The record first scaled by the one factor that brings its spectrum (RotD100 of a pair)
    // nearest the target, the mean of ln(target / Sa) over the periods, so that the wavelets
    // change its shape and not its level: it keeps more of its character and its duration.
    bool scaleFirst = true;
    DriftLimits drift; // when an input or a matched record drifts
    int baselineOrder = kBaselineOrderDefault;
};

// A period still outside the tolerance after the last iteration.
struct PeriodMisfit {
    double period = 0.0; // s
    double misfit = 0.0; // (Sa - target) / target, signed
};

// One component before and after.
struct MatchedComponent {
    std::vector<double> inputG;        // the input as given
    std::vector<double> accelerationG; // the matched record, at the input's time step
    MotionMeasures before;             // of the input as given
    MotionMeasures after;              // of the matched record
    BaselineCorrection inputBaseline;  // applied when the input drifted
    bool matchBaseline = false;        // the matched record drifted and was corrected
    double durationChange = 0.0;       // of D5-95, (after - before) / before
    bool durationChanged = false;      // by more than kDurationChangeLimit
};

enum class MatchStatus { Matched, NotMatched, Cancelled, Refused };

struct MatchResult {
    MatchStatus status = MatchStatus::Refused;
    std::string error;           // why it was refused
    bool pair = false;           // matched by RotD100
    int iterations = 0;          // adjustments made
    double dt = 0.0;             // s, the records' time step
    std::vector<double> periods; // s, the range
    std::vector<double> target;  // g
    // g, the input's spectrum (RotD100 of a pair) at `periods`, after any baseline correction and
    // before the first scaling
    std::vector<double> initial;
    double scale = 1.0;           // the factor the input was scaled by first (scaleFirst)
    std::vector<double> matched;  // g, the returned record's, computed by pseudoSpectrum / rotD
    double maxMisfit = 0.0;       // the largest |misfit| over the range, with its sign
    double maxMisfitPeriod = 0.0; // s
    std::vector<PeriodMisfit> outside; // the periods beyond the tolerance; empty when matched
    std::vector<MatchedComponent> components; // 1 or 2
};

// The misfits of `spectrum` to `target`, and the largest one with its period.
void measureMisfit(std::span<const double> periods, std::span<const double> target,
                   std::span<const double> spectrum, double tolerance, MatchResult& result);

// Matches one component (g, step dt) to `target` (g) at `periods` (s, above 0). `stop`, when given
// and set, cancels between iterations.
MatchResult matchComponent(std::span<const double> accelerationG, double dt,
                           std::span<const double> periods, std::span<const double> target,
                           const MatchOptions& options = {},
                           const std::atomic<bool>* stop = nullptr);

// Matches a pair (the same step; a shorter component is taken at rest after its end) by its
// RotD100.
MatchResult matchPair(std::span<const double> acceleration1G,
                      std::span<const double> acceleration2G, double dt,
                      std::span<const double> periods, std::span<const double> target,
                      const MatchOptions& options = {}, const std::atomic<bool>* stop = nullptr);

// A suite matched to the grid's target over its range, and the criterion of 16.2.3.3.
struct SuiteMatchOptions {
    MatchOptions match;
    int threads = 0; // 0: the processors the program may run on
};

struct SuiteMatch {
    SuiteRunStatus status = SuiteRunStatus::Done;
    std::optional<SuiteRunError> error;
    std::vector<std::string> ids;                // in the suite's order
    std::vector<std::vector<std::string>> files; // each record's files as the suite gives them
    std::vector<MatchResult> records;            // in the suite's order
    std::vector<double> periods;                 // s, the range's periods of the grid
    std::vector<double> target;                  // g
    // The criterion: the mean of the matched spectra, and where it is lowest against the target.
    std::vector<double> mean;    // g, before the common factor
    double minRatio = 0.0;       // lowest mean / target, before the common factor
    double minRatioPeriod = 0.0; // s
    // When the mean falls below 110 % of the target, every matched record is multiplied by the one
    // factor that lifts that lowest ratio to exactly 110 %; 1 when it already reached it.
    double commonFactor = 1.0;
    double margin = 0.0;  // minRatio x commonFactor - 1.10: at least 0 once the factor is applied
    int matchedCount = 0; // records within the tolerance
    bool fewerThanWanted = false;
};

// Reads every record of the suite, matches it (pairs by RotD100) over worker threads and applies
// the suite criterion. `progress` is told of each record done and may cancel.
SuiteMatch matchSuite(const Suite& suite, const ScalingGrid& grid, const SuiteMatchOptions& options,
                      const Progress& progress = {});

// The name a matched component is written under: "<safe id>-<component>-matched<extension>".
std::string matchedFileName(std::string_view id, int component, RecordFormat format);

// The source a matched file's header names: the input's, and how it was matched.
std::string matchedSource(std::string_view source);

// Writes every matched component times the suite's common factor into `folder` (which must
// exist) under matchedFileName, through writeOutputFile; the header names the input file, the
// method and the factor. Nothing is written for a suite whose match was cancelled or refused.
SuiteWriteResult writeMatchedRecords(const Suite& suite, const SuiteMatch& match,
                                     const std::filesystem::path& folder, RecordFormat format);

} // namespace kev
