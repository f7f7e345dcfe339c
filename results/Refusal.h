// What a run refused, and the numbers that explain it: a value, told apart by its code, never by
// its words. The words are written where the refusal is shown, in the language of that output
// (refusalText in results/Words.h).
#pragma once

#include <utility>
#include <vector>

namespace kev {

enum class RefusalCode {
    ClassSF,             // site class SF: it needs a site-specific analysis
    TmaxOutOfRange,      // Tmax outside its range, or no number
    EnteredOutOfRange,   // an entered hazard value outside its range, or no number
    CoordinateNotNumber, // a longitude or latitude that is no number
    SiteOutsideGrid,     // a site the hazard grid does not cover
    TLBelowTs,           // values: TL (s), Ts (s) and the class (1..5) whose Ts it is
    // A suite of ground-motion records:
    MotionPeriodOrRange,             // neither the building's period nor a period range, or both
    MotionPeriodOutOfRange,          // the period outside its range, or no number
    MotionRangeBad,                  // a range that is not two rising periods within the curve's
    MotionPeriodsBad,                // an extra period outside the curve's, or no number
    MotionDampingOutOfRange,         // the damping outside its range, or no number
    MotionRecordFormatUnknown,       // a records-out format that is none of at2, column, time-value
    MotionsNeedOneClass,             // records for all classes at once: the target is one class's
    MotionMatchToleranceOutOfRange,  // the matching's tolerance outside its range, or no number
    MotionMatchIterationsOutOfRange, // the iteration limit outside its range, or no whole number
};

inline constexpr int kRefusalCodeCount =
    static_cast<int>(RefusalCode::MotionMatchIterationsOutOfRange) + 1;

struct Refusal {
    Refusal(RefusalCode refused, std::vector<double> numbers = {})
        : code(refused), values(std::move(numbers)) {}

    RefusalCode code;
    // The numbers the code's words name, in the order the code lists them; none for a range
    // refusal, whose ranges are InputRanges'.
    std::vector<double> values;

    bool operator==(const Refusal&) const = default;
};

} // namespace kev
