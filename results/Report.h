// The text report of a calculation run.
#pragma once

#include "results/CalculationRun.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kev {

// The standard the design values follow, as the report's notices and the JSON name it.
inline constexpr const char* kStandardName = "SNI 1726:2019";

// The publisher's notice: what the hazard grid is, and that values are to be checked. The one
// wording of the report's second line, the window's title and label, and of the notice that the
// JSON, the batch run, the spectrum file and the hazard maps carry while the grid is the
// demonstration grid.
std::string publisherNotice();

// The notice of the grid `grid`: for the shipped grid the publisher's notice; for an installed one
// a line that names it and its digest, and says whether it is a demonstration grid.
std::string gridNotice(const GridIdentity& grid);

// The first 16 hex digits of a grid's digest, as the outputs show it.
std::string shortDigest(const GridIdentity& grid);

// The notice of a run from hazard values typed in, in place of the publisher's notice.
inline constexpr const char* kEnteredValuesNotice =
    "Hazard values entered by the user, not read from the grid; check every value before use.";

// The notice a run's results carry: the publisher's, or kEnteredValuesNotice for entered values.
std::string runNotice(const SiteRequest& request);
// Whether the files of a run that carry only its numbers (spectrum file, JSON) carry the notice
// too: for a demonstration grid, and for entered values.
bool runNeedsNotice(const SiteRequest& request);

// The label of the report's head line that names the soil log a class was found from, also the
// spectrum file's and the PDF's.
inline constexpr const char* kSoilClassLabel = "Kelas dari log tanah";

// What the report shows for a value the run does not have: a PGA that was not entered and what
// follows from it, or CRs and CR1, which belong to the grid alone.
inline constexpr const char* kNotGiven = "not given";
inline constexpr const char* kNotApplicable = "not applicable";

// The lines of a class's seismic design category, as label and value: the risk category, Ie, the
// category from SDS, from SD1, and the governing one.
std::vector<std::pair<std::string, std::string>>
designCategoryLines(const DesignCategory& category);

// The name of the source of the hazard values, as the batch CSV and the JSON give it: for the
// shipped grid "demonstration grid" or "hazard grid" (the national map), for an installed one
// "grid NAME (first 16 digits of its digest)".
std::string dataSourceName(const GridIdentity& grid = shippedGridIdentity());

// The name of the source of entered hazard values, in the same places.
inline constexpr const char* kEnteredSourceName = "entered by the user";

// The source of a run's hazard values: the grid's name, or kEnteredSourceName.
std::string runSourceName(const SiteRequest& request);

// The lines of the report of a completed run: the head, then one block per class, SA first, each
// followed by its seismic design category when the run has one.
std::vector<std::string> buildReport(const SiteRequest& request, const RunResult& run);

// The governing seismic design categories of a run in a few characters, for a field beside the
// class: "D" when all its classes share one, "C-D" from the least to the most severe otherwise,
// empty when the run has none.
std::string designCategoryText(const RunResult& run);

// The lines joined, each followed by `lineEnd`.
std::string joinLines(const std::vector<std::string>& lines, std::string_view lineEnd);

} // namespace kev
