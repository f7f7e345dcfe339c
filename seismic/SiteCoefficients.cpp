#include "seismic/SiteCoefficients.h"

#include "seismic/SiteClass.h"

#include <array>

namespace kev {

namespace {

using Row = std::array<double, 6>;

// Breakpoints and coefficients; rows are site classes SA, SB (listed as SBC), SC, SD, SE.
constexpr Row TABSS = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5};
constexpr std::array<Row, 5> TABFA = {{
    {0.8, 0.8, 0.8, 0.8, 0.8, 0.8},
    {0.9, 0.9, 0.9, 0.9, 0.9, 0.9},
    {1.3, 1.3, 1.2, 1.2, 1.2, 1.2},
    {1.6, 1.4, 1.2, 1.1, 1.0, 1.0},
    {2.4, 1.7, 1.3, 1.1, 0.9, 0.8},
}};

constexpr Row TABS1 = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
constexpr std::array<Row, 5> TABFV = {{
    {0.8, 0.8, 0.8, 0.8, 0.8, 0.8},
    {0.8, 0.8, 0.8, 0.8, 0.8, 0.8},
    {1.5, 1.5, 1.5, 1.5, 1.5, 1.4},
    {2.4, 2.2, 2.0, 1.9, 1.8, 1.7},
    {4.2, 3.3, 2.8, 2.4, 2.2, 2.0},
}};

constexpr Row kPgaBreakpoints = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
constexpr std::array<Row, 5> kFpgaTable = {{
    {0.8, 0.8, 0.8, 0.8, 0.8, 0.8},
    {0.9, 0.9, 0.9, 0.9, 0.9, 0.9},
    {1.3, 1.2, 1.2, 1.2, 1.2, 1.2},
    {1.6, 1.4, 1.3, 1.2, 1.1, 1.1},
    {2.4, 1.9, 1.6, 1.4, 1.2, 1.1},
}};

// Linear in the breakpoints, held at the end values; at an inner breakpoint the lower interval
// wins, and both give the breakpoint's own value there.
double interpolateRow(const Row& breakpoints, const Row& values, double at) {
    if (at <= breakpoints[0])
        return values[0];
    if (at >= breakpoints[5])
        return values[5];
    for (std::size_t j = 0; j < 5; ++j)
        if (breakpoints[j] <= at && at <= breakpoints[j + 1])
            return (at - breakpoints[j]) / (breakpoints[j + 1] - breakpoints[j]) *
                       (values[j + 1] - values[j]) +
                   values[j];
    return 0.0; // not-a-number compares with nothing
}

} // namespace

double Compute_Fa(int Kelas, double Ss) {
    if (!isComputedClass(Kelas))
        return 0.0;
    return interpolateRow(TABSS, TABFA[static_cast<std::size_t>(Kelas - 1)], Ss);
}

double Compute_Fv(int Kelas, double S1) {
    if (!isComputedClass(Kelas))
        return 0.0;
    return interpolateRow(TABS1, TABFV[static_cast<std::size_t>(Kelas - 1)], S1);
}

double computeFPGA(int Kelas, double PGA) {
    if (!isComputedClass(Kelas))
        return 1.0;
    const Row& row = kFpgaTable[static_cast<std::size_t>(Kelas - 1)];
    if (Kelas <= 2) // rock: one value whatever the PGA
        return row[0];
    if (PGA <= kPgaBreakpoints[0])
        return row[0];
    if (PGA >= kPgaBreakpoints[5])
        return row[5];
    // The largest breakpoint not above PGA; the step between breakpoints is 0.1 g.
    std::size_t a = 0;
    while (a + 1 < 5 && kPgaBreakpoints[a + 1] <= PGA)
        ++a;
    return (PGA - kPgaBreakpoints[a]) / 0.1 * (row[a + 1] - row[a]) + row[a];
}

} // namespace kev
