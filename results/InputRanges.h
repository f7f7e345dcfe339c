// The ranges and defaults of what a user types in: Tmax and the hazard values of a site. The
// runs read them, and the window, kevcalc's help and the words that refuse a value
// (results/Words.cpp) say them.
#pragma once

#include "seismic/DesignSpectrum.h"

#include <optional>
#include <string>
#include <string_view>

namespace kev {

struct InputRange {
    double low = 0.0;
    bool lowIncluded = true; // false: the value must lie above `low`
    double high = 0.0;       // always included
    const char* unit = "";

    bool holds(double value) const {
        return (lowIncluded ? value >= low : value > low) && value <= high;
    }
};

// Tmax: the right end of the chart and of the spectrum's table.
inline constexpr InputRange kTmaxRange{0.0, false, kTmaxHighest, "s"};
inline constexpr double kDefaultTmax = 6.0; // s

// The smallest Ss and S1 that may be entered: below a thousandth of a g a value is a slip of the
// keyboard, whose corner periods and chart scale mean nothing.
inline constexpr double kLowestEnteredAcceleration = 0.001; // g
inline constexpr InputRange kSsRange{kLowestEnteredAcceleration, true, 4.0, "g"};
inline constexpr InputRange kS1Range{kLowestEnteredAcceleration, true, 2.0, "g"};
inline constexpr InputRange kTLRange{1.0, true, 20.0, "s"};
inline constexpr InputRange kPgaRange{0.0, true, 3.0, "g"}; // or left empty

// A building's lateral forces: the period of the user's analysis and the base shear of a modal
// analysis, each left empty for none. The largest shear is far above any building's.
inline constexpr InputRange kAnalysisPeriodRange{0.0, false, 20.0, "s"};
inline constexpr InputRange kRsaShearRange{0.0, false, 1e12, "kN"};

// "0.001 to 4", or "above 0 up to 20" for a range without its low end.
std::string rangeText(const InputRange& range);

// "0.001 <= Ss <= 4 g" for the value `name`, or "0 < Tmax <= 20 s".
std::string boundsText(const InputRange& range, const char* name);

// The number `text` gives, within `range`; nothing for anything else, not-a-number included.
// "-0" is 0, and is shown so.
std::optional<double> readWithin(std::string_view text, const InputRange& range);

} // namespace kev
