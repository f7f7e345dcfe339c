// The ground-motion records of a request: a suite of records to be scaled to the MCER curve of
// the run's class over a period range, as typed and as read. A part of SiteTexts and SiteRequest;
// readSiteRequest reads it.
#pragma once

#include "results/InputRanges.h"
#include "results/Refusal.h"

#include <optional>
#include <string>
#include <vector>

namespace kev {

// A row of a suite kept in a job in place of its file (records added one by one in the window):
// the suite file's columns, with each file's path as it was read.
struct MotionRecordTexts {
    std::string id;
    std::string file1;
    std::string file2; // empty for a single component
    std::string units; // g, m/s2 or gal; empty for an AT2 file's g
    std::string dt;    // s, for a single column; empty otherwise
    std::string format;
    std::string scaleMin;
    std::string scaleMax;
    bool operator==(const MotionRecordTexts&) const = default;
};

// The records of a request as the user typed them.
struct MotionTexts {
    std::string suite; // the suite's CSV file, as typed; relative paths in it are its folder's
    // T, s, or "TX,TY", the first-mode periods of the building's two directions: the range is
    // 0.2 T to 2.0 T of the larger; empty when `range` is given.
    std::string period;
    std::string range;   // "A,B", s; empty when `period` is given
    std::string periods; // periods the spectra are also computed at, "T1,T2,..." (s); may be empty
    std::string damping; // %, empty for the default 5 %
    std::string recordsOut;   // the folder the scaled records are written into; empty for none
    std::string recordFormat; // "at2", "column" or "time-value"; empty for at2
    // Each record matched to the target (motions/SpectralMatching.h) in place of scaled: within
    // the tolerance (%, empty for the default 10 %) or at most the iterations (empty for 30).
    bool match = false;
    std::string matchTolerance;
    std::string matchIterations;
    // The suite's rows where it has no file (`suite` empty): the records added one by one.
    std::vector<MotionRecordTexts> records;
    bool operator==(const MotionTexts&) const = default;
};

// The period T of the building, the range's ends, the extra periods and the damping.
inline constexpr InputRange kMotionPeriodRange{0.0, false, 10.0, "s"};
inline constexpr InputRange kMotionRangeEnd{0.0, true, kTmaxRange.high, "s"};
inline constexpr InputRange kDampingRange{0.0, true, 30.0, "%"};
inline constexpr double kDefaultDampingPercent = 5.0;
// The most extra periods a request may give.
inline constexpr std::size_t kMostExtraPeriods = 200;
// The matching's tolerance, %, and its iteration limit.
inline constexpr InputRange kMatchToleranceRange{1.0, true, 50.0, "%"};
inline constexpr double kDefaultMatchTolerancePercent = 10.0;
inline constexpr InputRange kMatchIterationsRange{1.0, true, 1000.0, "iterations"};
inline constexpr int kDefaultMatchIterationsCount = 30;

// The records as read.
struct MotionRequest {
    std::string suite;
    std::vector<MotionRecordTexts> records; // the suite's rows where `suite` is empty
    std::optional<double> period;           // s, when the range came from it: the larger of the two
    double rangeLower = 0.0;                // s
    double rangeUpper = 0.0;                // s
    std::vector<double> extraPeriods;
    double damping = kDefaultDampingPercent / 100.0; // a ratio
    std::optional<std::string> recordsOut;
    std::string recordFormat = "at2";
    bool match = false;
    double matchTolerance = kDefaultMatchTolerancePercent / 100.0; // a ratio
    int matchIterations = kDefaultMatchIterationsCount;
    // The Tmax asked for, when the run's was raised so that its curve covers the range and the
    // extra periods.
    std::optional<double> tmaxAsked;
    bool operator==(const MotionRequest&) const = default;
};

// The texts read: the period or the range (one of them), the periods, the damping, the format and
// the matching's tolerance and iterations, each within its range; a refusal for the first that
// is not.
struct MotionRead {
    MotionRequest request;
    std::optional<Refusal> refusal;
};
MotionRead readMotionTexts(const MotionTexts& texts);

// The longest period the run's curve must reach for `request`: its range's upper end or its
// largest extra period.
double motionLongestPeriod(const MotionRequest& request);

} // namespace kev
