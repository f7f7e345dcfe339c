// The site classes: their numbers, as the items of the site-class list are ordered, and every
// fact about a class that the program shows or reads, in one table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kev {

// A class's number is the item index of the site-class list, and the index of the coefficient
// tables for the computed classes SA to SE.
enum class SiteClass : int {
    All = 0, // "Semua": SA to SE together
    SA = 1,
    SBC = 2,
    SC = 3,
    SD = 4,
    SE = 5,
    SF = 6, // needs a site-specific analysis; never computed
};

inline constexpr int kAllClasses = static_cast<int>(SiteClass::All);
inline constexpr int kClassSA = static_cast<int>(SiteClass::SA);
inline constexpr int kClassSE = static_cast<int>(SiteClass::SE);
inline constexpr int kClassSF = static_cast<int>(SiteClass::SF);
inline constexpr int kClassCount = kClassSE - kClassSA + 1; // the computed classes

struct SiteClassFacts {
    SiteClass id;
    std::string_view code;         // in outputs, file names and messages: "SBC"
    std::string_view standardCode; // in the standard's coefficient tables: "SB"
    std::string_view item;         // the site-class list's text
    std::string_view legend;       // the chart's legend; each begins with a blank
    std::string_view legendShort;  // the legend where the long names do not fit
    std::string_view englishItem;  // item and legend in the English report
    std::string_view englishLegend;
    std::uint32_t colour; // curve and legend, 0xRRGGBB
    // What kevcalc's --class and a batch's class column accept besides the code, in lower case.
    std::array<std::string_view, 2> aliases;
};

inline constexpr std::array<SiteClassFacts, 7> kSiteClasses = {{
    // clang-format off
    {SiteClass::All, "", "", "Semua", "", "", "All", "", 0x000000, {"all", ""}},
    {SiteClass::SA, "SA", "SA", "SA - Batuan Keras", " Batuan Keras (A)", " A",
     "SA - Hard Rock", " Hard Rock (A)", 0x00FF00, {"a", ""}},
    {SiteClass::SBC, "SBC", "SB", "SBC - Batuan", " Batuan (BC)", " BC",
     "SBC - Rock", " Rock (BC)", 0x0000FF, {"sb", "b"}},
    {SiteClass::SC, "SC", "SC", "SC - Tanah Keras, Batuan Lunak", " Tanah Keras (C)", " C",
     "SC - Very Dense Soil, Soft Rock", " Very Dense Soil (C)", 0x008000, {"c", ""}},
    {SiteClass::SD, "SD", "SD", "SD - Tanah Sedang", " Tanah Sedang (D)", " D",
     "SD - Stiff Soil", " Stiff Soil (D)", 0xFF8C00, {"d", ""}},
    {SiteClass::SE, "SE", "SE", "SE - Tanah Lunak", " Tanah Lunak (E)", " E",
     "SE - Soft Soil", " Soft Soil (E)", 0xFF0000, {"e", ""}},
    {SiteClass::SF, "SF", "SF", "SF - Tanah Khusus", "", "",
     "SF - Special Soil", "", 0x000000, {"f", ""}},
    // clang-format on
}};

// The facts of class number Kelas, 0 to 6.
constexpr const SiteClassFacts& siteClass(int Kelas) {
    return kSiteClasses[static_cast<std::size_t>(Kelas)];
}

constexpr bool isComputedClass(int Kelas) {
    return Kelas >= kClassSA && Kelas <= kClassSE;
}

// The class a code names: its code, or one of its aliases, in any letter case, blanks around it
// ignored ("all" is SiteClass::All). Nothing for any other text.
std::optional<SiteClass> siteClassFromCode(std::string_view code);

} // namespace kev
