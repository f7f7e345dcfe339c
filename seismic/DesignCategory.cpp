#include "seismic/DesignCategory.h"

#include "data/Format.h"
#include "data/Routines.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kev {

namespace {

constexpr std::array<std::string_view, 4> kRiskNames = {"I", "II", "III", "IV"};

// The lower bounds of categories B, C and D; below the first is A. A value on a bound belongs to
// the category above it. For category IV the first two steps give C and D, and the last D as for
// the others.
char categoryFromBounds(double computed, const std::array<double, 3>& bounds, RiskCategory risk) {
    const bool essential = risk == RiskCategory::IV;
    const double value = valueAsShown(computed, kDesignValueDecimals);
    if (std::isnan(value) || value < bounds[0])
        return 'A';
    if (value < bounds[1])
        return essential ? 'C' : 'B';
    if (value < bounds[2])
        return essential ? 'D' : 'C';
    return 'D';
}

char categoryFromSds(double Sds, RiskCategory risk) {
    return categoryFromBounds(Sds, {0.167, 0.33, 0.50}, risk);
}

char categoryFromSd1(double Sd1, RiskCategory risk) {
    return categoryFromBounds(Sd1, {0.067, 0.133, 0.20}, risk);
}

} // namespace

std::optional<RiskCategory> riskCategoryFromText(std::string_view text) {
    text = trimControls(text);
    for (std::size_t i = 0; i < kRiskNames.size(); ++i) {
        const std::string_view name = kRiskNames[i];
        if (text.size() == name.size() &&
            std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
                return (a == 'i' ? 'I' : a == 'v' ? 'V' : a) == b;
            }))
            return static_cast<RiskCategory>(i + 1);
    }
    return std::nullopt;
}

std::string_view riskCategoryName(RiskCategory category) {
    return kRiskNames[static_cast<std::size_t>(category) - 1];
}

double importanceFactor(RiskCategory category) {
    switch (category) {
    case RiskCategory::III:
        return 1.25;
    case RiskCategory::IV:
        return 1.5;
    default:
        return 1.0;
    }
}

DesignCategory designCategory(RiskCategory risk, double Sds, double Sd1, double S1) {
    DesignCategory category;
    category.risk = risk;
    category.Ie = importanceFactor(risk);
    category.fromSds = categoryFromSds(Sds, risk);
    category.fromSd1 = categoryFromSd1(Sd1, risk);
    category.nearFault = valueAsShown(S1, kDesignValueDecimals) >= kNearFaultS1;
    category.governing = category.nearFault ? (risk == RiskCategory::IV ? 'F' : 'E')
                                            : std::max(category.fromSds, category.fromSd1);
    return category;
}

} // namespace kev
