// The seismic force-resisting systems of SNI 1726:2019 Table 12 (ASCE 7-16 Table 12.2-1): each
// system's number in the table, its names, the response modification coefficient R, the
// overstrength factor Omega0, the deflection amplification factor Cd and the structural height
// limit in each seismic design category; and whether a system may be used at a site's category
// for a structure of a given height.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kev {

// The row of SNI 1726:2019 Table 18 (ASCE 7-16 Table 12.8-2) that gives a system's Ct and x.
enum class PeriodKind {
    SteelMomentFrame,     // steel moment-resisting frames
    ConcreteMomentFrame,  // concrete moment-resisting frames
    SteelBracedEccentric, // steel eccentrically braced and buckling-restrained braced frames
    Other,                // all other structural systems
};

// The structural height limit of a system in one design category: "TB" (tidak dibatasi, no limit),
// "TI" (tidak diizinkan, not permitted) or a height in metres.
enum class HeightLimitKind { NoLimit, NotPermitted, Metres };

struct HeightLimit {
    HeightLimitKind kind = HeightLimitKind::NoLimit;
    double metres = 0.0; // for Metres only

    bool operator==(const HeightLimit&) const = default;
};

// The design categories that have a column of height limits, in order.
inline constexpr std::string_view kLimitCategories = "BCDEF";

struct StructuralSystem {
    std::string_view code;   // the table's number: "C.5"; "F" and "H" for the groups of one row
    std::string_view nameId; // as SNI 1726:2019 names it
    std::string_view nameEn; // as ASCE 7-16 names it
    double R = 0.0;
    double Omega0 = 0.0;
    double Cd = 0.0;
    HeightLimit limits[5]; // design categories B, C, D, E and F
    PeriodKind periodKind = PeriodKind::Other;

    // The group's letter, 'A' to 'H'.
    char group() const { return code.empty() ? '\0' : code.front(); }
    // The limit of design category 'B' to 'F'; no limit for 'A' (a structure of category A needs
    // no particular system) and for anything else.
    HeightLimit limit(char category) const;
    // A moment-resisting frame of steel or concrete alone: the systems whose Ta may be taken from
    // the number of stories.
    bool momentFrame() const {
        return periodKind == PeriodKind::SteelMomentFrame ||
               periodKind == PeriodKind::ConcreteMomentFrame;
    }
};

// A group of the table: A bearing wall systems to H steel systems not specifically detailed.
struct SystemGroup {
    char letter;
    std::string_view nameId;
    std::string_view nameEn;
};

// The groups A to H, in order.
std::span<const SystemGroup> systemGroups();

// Every system of the table, in the table's order.
std::span<const StructuralSystem> structuralSystems();

// The system numbered `code` ("C.5"; blanks around it and the letter's case do not matter);
// nothing for a code the table does not have.
const StructuralSystem* findSystem(std::string_view code);

// What the table says of a system at a design category for a structure of height hn (m above
// the base): its limit there, and whether the structure is within it (hn at most the limit, to the
// millimetre).
struct SystemPermission {
    HeightLimit limit;
    bool permitted = true; // false for "TI", and for hn above a limit in metres

    bool operator==(const SystemPermission&) const = default;
};

SystemPermission systemPermitted(const StructuralSystem& system, char category, double hn);

} // namespace kev
