/*
 * Checks designCategory, which grades a site by Sds and by Sd1, lets the more severe letter
 * govern, and overrides both when S1 is large. The tables place inputs just below and exactly on
 * each limit, so a changed comparison or threshold shows up. The last test covers reading a risk
 * category from text and the importance factor that follows from it.
 */
#include "seismic/DesignCategory.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

// Each threshold from both sides, for an ordinary building (II) and an essential one (IV). The
// other value is kept in category A, so that the one under test governs.
TEST(DesignCategory, ThresholdsOfSdsAndSd1) {
    // A value on a limit belongs to the higher category. Category II passes through B, C and D,
    // while IV goes from A straight to C and reaches D one limit earlier, at 0.33 or 0.133.
    const struct {
        double Sds;
        double Sd1;
        char categoryII;
        char categoryIV;
    } cases[] = {
        {0.1669, 0.0, 'A', 'A'}, {0.167, 0.0, 'B', 'C'},  {0.3299, 0.0, 'B', 'C'},
        {0.33, 0.0, 'C', 'D'},   {0.4999, 0.0, 'C', 'D'}, {0.50, 0.0, 'D', 'D'},
        {0.0, 0.0669, 'A', 'A'}, {0.0, 0.067, 'B', 'C'},  {0.0, 0.1329, 'B', 'C'},
        {0.0, 0.133, 'C', 'D'},  {0.0, 0.1999, 'C', 'D'}, {0.0, 0.20, 'D', 'D'},
        {2.5, 1.5, 'D', 'D'},
    };
    for (const auto& c : cases) {
        for (const auto& [risk, expected] : {std::pair{RiskCategory::II, c.categoryII},
                                             std::pair{RiskCategory::IV, c.categoryIV}}) {
            // An S1 of 0.5 stays below 0.75, so the near-fault rule cannot hide the result.
            const DesignCategory category = designCategory(risk, c.Sds, c.Sd1, 0.5);
            EXPECT_EQ(category.governing, expected)
                << "Sds " << c.Sds << " Sd1 " << c.Sd1 << " risk " << riskCategoryName(risk);
            EXPECT_FALSE(category.nearFault);
        }
    }
}

TEST(DesignCategory, TheMoreSevereOfTheTwoGoverns) {
    // 0.2 lies between 0.167 and 0.33, giving B; 0.25 is above 0.20, giving D.
    const DesignCategory category = designCategory(RiskCategory::II, 0.2, 0.25, 0.3);
    EXPECT_EQ(category.fromSds, 'B');
    EXPECT_EQ(category.fromSd1, 'D');
    EXPECT_EQ(category.governing, 'D');
}

// From an S1 of 0.75 g the site is E (F for category IV) whatever SDS and SD1 give; both are
// still reported.
TEST(DesignCategory, LargeS1GivesEOrF) {
    const struct {
        double S1;
        RiskCategory risk;
        char governing;
    } cases[] = {
        {0.7499, RiskCategory::I, 'D'}, {0.7499, RiskCategory::IV, 'D'},
        {0.75, RiskCategory::I, 'E'},   {0.75, RiskCategory::II, 'E'},
        {0.75, RiskCategory::III, 'E'}, {0.75, RiskCategory::IV, 'F'},
    };
    for (const auto& c : cases) {
        // Sds 0.9 and Sd1 0.6 give D for every risk category, so any other governing letter comes
        // from S1.
        const DesignCategory category = designCategory(c.risk, 0.9, 0.6, c.S1);
        EXPECT_EQ(category.governing, c.governing) << c.S1 << " " << riskCategoryName(c.risk);
        EXPECT_EQ(category.fromSds, 'D');
        EXPECT_EQ(category.fromSd1, 'D');
        EXPECT_EQ(category.nearFault, c.S1 >= 0.75);
    }
}

TEST(DesignCategory, RiskCategoryNamesAndImportanceFactor) {
    const struct {
        const char* text;
        RiskCategory risk;
        double Ie;
    } cases[] = {
        {"I", RiskCategory::I, 1.0},
        {"ii", RiskCategory::II, 1.0},
        {" III ", RiskCategory::III, 1.25},
        {"iV", RiskCategory::IV, 1.5},
    };
    for (const auto& c : cases) {
        const auto risk = riskCategoryFromText(c.text);
        // Dereferencing an empty optional is undefined, so a failed reading must end the test
        // here.
        ASSERT_TRUE(risk) << c.text;
        EXPECT_EQ(*risk, c.risk);
        EXPECT_EQ(importanceFactor(*risk), c.Ie);
        EXPECT_EQ(designCategory(*risk, 0.1, 0.1, 0.1).Ie, c.Ie);
    }
    // Case and outer blanks are ignored, but digits, inner blanks and trailing characters are
    // refused.
    for (const char* text : {"", "-", "V", "IIII", "2", "I I", "II."})
        EXPECT_FALSE(riskCategoryFromText(text)) << text;
}

} // namespace
} // namespace kev
