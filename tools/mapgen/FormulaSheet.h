// The formula sheet of the window ("Formula"): the site coefficient tables Fa and Fv of
// SNI 1726:2019 (its Tables 6 and 7) and the shape of the design response spectrum, in
// Indonesian.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

namespace kev {

enum class CoefficientTable { Fa, Fv };

// The values of Ss (Fa) or S1 (Fv) that head the six columns, in g.
std::array<double, 6> coefficientBreakpoints(CoefficientTable table);

// One row of a table: the site class and its six cells.
struct CoefficientRow {
    QString siteClass; // "SA" .. "SF"
    std::array<QString, 6> cells;
};

// The rows SA to SF. The values of SA to SE are those the program computes with, read through
// Compute_Fa and Compute_Fv at the column breakpoints and written with a decimal comma ("2,4");
// SF has "SS(a)" everywhere: it needs a site-specific analysis.
std::vector<CoefficientRow> coefficientRows(CoefficientTable table);

inline constexpr QSize kFormulaSheetSize{1900, 820};

QImage renderFormulaSheet();

} // namespace kev
