// The time histories of one matched record before and after its matching, drawn on a Canvas:
// the acceleration, velocity and displacement of one component, each in a panel of its own over
// the record's duration, the input as given in grey and the matched record (times the suite's
// common factor, as it is written out) in blue.
#pragma once

#include "results/Canvas.h"
#include "results/MotionsRun.h"
#include "results/ProjectBlock.h"

#include <array>
#include <string>
#include <vector>

namespace kev {

inline constexpr Rgb kBeforeGrey{150, 150, 150};
inline constexpr Rgb kAfterBlue{0, 70, 190};

// The histories a chart shows: acceleration (g), velocity (m/s), displacement (m).
struct MatchHistories {
    std::string id;
    int component = 1;
    double dt = 0.0; // s
    std::array<std::vector<double>, 3> before;
    std::array<std::vector<double>, 3> after;
    ReportLanguage language = ReportLanguage::Indonesian;

    bool empty() const { return before[0].empty() && after[0].empty(); }
};

// Component `component` (1 or 2) of record `record` of a matched suite; empty when the run has no
// match or no such record.
MatchHistories matchHistories(const MotionsRun& motions, std::size_t record = 0, int component = 1,
                              ReportLanguage language = ReportLanguage::Indonesian);

// Draws the histories on a canvas of `width` x `height` pixels: a title, three panels with a zero
// line, the largest absolute value of each at its axis, the time axis below and a legend.
// Nothing for empty histories.
void drawMatchHistories(Canvas& canvas, int width, int height, const MatchHistories& histories);

} // namespace kev
