// The lateral forces of a run: the building and its systems as the user gives them (texts, what a
// job keeps), the same read, and what the run makes of them with the design values of its class
// (forces/LateralForces.h). A run asks for them when its request has a building; it needs one
// site class and a risk category, whose Ie and design category the forces take.
#pragma once

#include "forces/Building.h"
#include "forces/LateralForces.h"
#include "results/InputRanges.h"
#include "results/Words.h"
#include "seismic/DesignCategory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

struct ClassResult;

// The building and its systems as typed: kevcalc's --building, --system, --period, --rsa-shear
// and --ta-from-stories, the window's "Gaya Lateral" sheet, a job's "building".
struct BuildingTexts {
    std::string name;   // the building's file as the user named it, or the window's table
    std::string levels; // its levels as a CSV text (forces/Building.h)
    // The system table's numbers; Y empty takes X's.
    std::string systemX;
    std::string systemY;
    // The periods of the user's analysis, s; empty for none, Y empty takes X's.
    std::string periodX;
    std::string periodY;
    // The base shears of the user's modal response spectrum analysis, kN; empty for none, Y empty
    // takes X's.
    std::string rsaShearX;
    std::string rsaShearY;
    bool taFromStories = false; // Ta = 0.1 N where it is allowed
    bool operator==(const BuildingTexts&) const = default;
};

// What the reading or the run of the lateral forces refused.
enum class ForceRefusalKind {
    Building,        // the levels' CSV: `building` says the line and rule
    SystemUnknown,   // `direction`'s system is no number of the table; `field` the text
    SystemMissing,   // no system given for X
    PeriodInvalid,   // `direction`'s period is no number above 0 up to 20 s; `field` the text
    RsaShearInvalid, // `direction`'s base shear is no number above 0; `field` the text
    NeedsOneClass,   // the run is of all classes
    NeedsRisk,       // the run has no risk category
    Computation,     // the procedure refused: `computation` says why
};

struct ForcesRefused {
    ForceRefusalKind kind = ForceRefusalKind::Building;
    Direction direction = Direction::X;
    std::string field;
    std::optional<BuildingError> building;
    std::optional<ForceRefusal> computation;
    bool operator==(const ForcesRefused&) const = default;
};

// The texts as read: the building and both directions (Y with X's system and period where it has
// none), or what was refused.
struct ForceRequest {
    std::string name;
    Building building;
    DirectionInput x;
    DirectionInput y;
    bool taFromStories = false;
    std::optional<ForcesRefused> refusal;
};

ForceRequest readBuildingTexts(const BuildingTexts& texts);

// The lateral forces of a run, or why it has none.
struct ForcesOutcome {
    std::optional<LateralForces> forces;
    std::optional<ForcesRefused> refusal;
    bool ok() const { return forces.has_value(); }
};

// The forces of `request` with the values of the run's one class `result`, whose category
// (risk category, Ie, design category) must be set; `classCount` is the run's number of classes.
ForcesOutcome runForces(const ForceRequest& request, const ClassResult* result, int classCount);

// The words of a refusal, in `language`.
std::string forcesRefusalText(const ForcesRefused& refused, Language language);

// The words of the rule a building's line broke, with its line.
std::string buildingErrorText(const BuildingError& error, Language language);

} // namespace kev
