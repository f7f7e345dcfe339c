// Site class numbers, as the items of the site-class list are ordered.
#pragma once

#include <array>
#include <string_view>

namespace kev {

inline constexpr int kAllClasses = 0; // "Semua": SA to SE together
inline constexpr int kClassSA = 1;
inline constexpr int kClassSE = 5;
inline constexpr int kClassSF = 6; // needs a site-specific analysis; never computed
inline constexpr int kClassCount = 5;

// Item texts of the site-class list, index 0 to 6.
inline constexpr std::array<std::string_view, 7> kSiteClassItems = {
    "Semua",
    "SA - Batuan Keras",
    "SBC - Batuan",
    "SC - Tanah Keras, Batuan Lunak",
    "SD - Tanah Sedang",
    "SE - Tanah Lunak",
    "SF - Tanah Khusus",
};

// Short names of the computed classes, index 1 to 5.
inline constexpr std::array<std::string_view, 6> kSiteClassCodes = {"",   "SA", "SBC",
                                                                    "SC", "SD", "SE"};

} // namespace kev
