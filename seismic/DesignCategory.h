// The risk category of a building, its importance factor and the seismic design category (KDS)
// of SNI 1726:2019 that follows from the design values of the site.
#pragma once

#include <optional>
#include <string_view>

namespace kev {

enum class RiskCategory { I = 1, II, III, IV };

// "I", "II", "III" or "IV" (any letter case, blanks and control characters around dropped); nothing
// for anything else.
std::optional<RiskCategory> riskCategoryFromText(std::string_view text);
std::string_view riskCategoryName(RiskCategory category);

// Ie: 1.0 for categories I and II, 1.25 for III, 1.5 for IV.
double importanceFactor(RiskCategory category);

// The report shows the design values with this many decimals. A category is read from the value as
// shown, so that a value printed on a bound ("0.167000") gets the category the bound opens, even
// where the double computed for it lies a rounding step below.
inline constexpr int kDesignValueDecimals = 6;

// The S1 from which a site is E (categories I to III) or F (IV) whatever SDS and SD1 give.
inline constexpr double kNearFaultS1 = 0.75; // g

// The seismic design category of a class at a site: from SDS, from SD1, and the governing one,
// the more severe of the two, or E or F where the mapped S1 reaches kNearFaultS1. Categories are
// the letters 'A' to 'F', more severe later in the alphabet.
struct DesignCategory {
    RiskCategory risk = RiskCategory::II;
    double Ie = 1.0;
    char fromSds = 'A';
    char fromSd1 = 'A';
    char governing = 'A';
    bool nearFault = false; // the governing category is E or F from S1 alone
};

DesignCategory designCategory(RiskCategory risk, double Sds, double Sd1, double S1);

} // namespace kev
