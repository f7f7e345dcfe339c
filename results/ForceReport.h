// The lateral forces of a run as the outputs show them: labelled values with the clause or table
// of each beside it, a table of the levels per direction and the points of the drawing. One sheet
// in one language, which the text report, the PDF and the window's sheet lay out each their way.
#pragma once

#include "forces/LateralForces.h"
#include "results/ForceDiagram.h"
#include "results/SheetBlock.h"
#include "results/Words.h"

#include <string>
#include <vector>

namespace kev {

// A table of texts under its headings.
struct ForceTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows; // from the top level down, as the standard lists
};

struct ForceDirectionSheet {
    std::string direction; // "X" or "Y"
    std::string heading;   // "Arah X"
    // Set when the system is not permitted at the site's category and hn: said above all else,
    // "C.5 TIDAK DIIZINKAN untuk KDS D ...".
    std::string warning;
    SheetBlock values; // system to V, k and the scale of the modal analysis
    ForceTable levels;
    std::vector<ForceDiagramLevel> diagram; // from the bottom up
};

struct ForceSheet {
    std::string heading;
    SheetBlock building; // category, Ie, hn, W, Ev and the procedure's condition
    ForceDirectionSheet x;
    ForceDirectionSheet y;
};

ForceSheet buildForceSheet(const LateralForces& forces, Language language);

// Whether a direction's system is permitted; the words of the prominent warning when it is not.
std::string notPermittedText(const DirectionForces& direction, char category, double hn,
                             Language language);

// The text report's lines of the section: the building's values, then each direction's values
// and its table of levels; values with their sources at the right.
std::vector<std::string> forceReportLines(const LateralForces& forces, Language language);

// The limit of Cs that governs, as the outputs name it: "SD1 / (T (R / Ie))".
std::string csGoverningText(CsGoverning governing);
// The same as the JSON names it: "SDS", "periodCap", "longPeriodCap", "minimum", "absolute",
// "nearFault".
const char* csGoverningCode(CsGoverning governing);

// A height limit as the table prints it: "TB" / "NL", "TI" / "NP", or metres.
std::string heightLimitText(const HeightLimit& limit, Language language);

} // namespace kev
