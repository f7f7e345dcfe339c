/*
 * Checks the table of structural systems in three ways: sampled rows against values typed in by
 * hand, the shape of the whole table, and the two queries built on it. findSystem turns a code
 * into a pointer to a row, or null when no row matches, and systemPermitted takes such a row with
 * a category letter and a height and answers with the limit that applies and whether the height is
 * within it. The tests share only the limit constants below, so they can run in any order.
 */
#include "forces/StructuralSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kev {
namespace {

// The kind decides the meaning here, and the 0.0 is no height: C.5 under this limit is expected to
// be permitted at 300 m.
constexpr HeightLimit kTB{HeightLimitKind::NoLimit, 0.0};
constexpr HeightLimit kTI{HeightLimitKind::NotPermitted, 0.0};
constexpr HeightLimit upTo(double metres) {
    return {HeightLimitKind::Metres, metres};
}

// Rows read off SNI 1726:2019 Table 12 (ASCE 7-16 Table 12.2-1) by hand, one or more from each
// group and each kind of limit.
TEST(StructuralSystem, RowsOfTheTable) {
    const struct {
        const char* code;
        double R, Omega0, Cd;
        // One limit per entry of kLimitCategories, in the same order. In C.6 the second entry is
        // kTB and the third kTI, which is why the last test expects it permitted in category C and
        // refused in D.
        HeightLimit limits[5];
        PeriodKind kind;
    } rows[] = {
        {"A.1", 5, 2.5, 5, {kTB, kTB, upTo(48), upTo(48), upTo(30)}, PeriodKind::Other},
        {"A.13", 2, 2.5, 2, {kTB, upTo(10), kTI, kTI, kTI}, PeriodKind::Other},
        {"A.18", 4, 2, 3.5, {kTB, kTB, upTo(20), upTo(20), upTo(20)}, PeriodKind::Other},
        {"B.1",
         8,
         2,
         4,
         {kTB, kTB, upTo(48), upTo(48), upTo(30)},
         PeriodKind::SteelBracedEccentric},
        {"B.3", 3.25, 2, 3.25, {kTB, kTB, upTo(10), upTo(10), kTI}, PeriodKind::Other},
        {"B.8", 5, 2.5, 4.5, {kTB, kTB, upTo(12), upTo(12), upTo(12)}, PeriodKind::Other},
        {"B.25",
         8,
         2.5,
         5,
         {kTB, kTB, upTo(48), upTo(48), upTo(30)},
         PeriodKind::SteelBracedEccentric},
        {"B.26", 7, 2, 6, {kTB, kTB, upTo(48), upTo(48), upTo(30)}, PeriodKind::Other},
        {"C.1", 8, 3, 5.5, {kTB, kTB, kTB, kTB, kTB}, PeriodKind::SteelMomentFrame},
        {"C.2", 7, 3, 5.5, {kTB, kTB, upTo(48), upTo(30), kTI}, PeriodKind::SteelMomentFrame},
        {"C.4", 3.5, 3, 3, {kTB, kTB, kTI, kTI, kTI}, PeriodKind::SteelMomentFrame},
        {"C.5", 8, 3, 5.5, {kTB, kTB, kTB, kTB, kTB}, PeriodKind::ConcreteMomentFrame},
        {"C.6", 5, 3, 4.5, {kTB, kTB, kTI, kTI, kTI}, PeriodKind::ConcreteMomentFrame},
        {"C.7", 3, 3, 2.5, {kTB, kTI, kTI, kTI, kTI}, PeriodKind::ConcreteMomentFrame},
        {"C.10", 6, 3, 5.5, {upTo(48), upTo(48), upTo(30), kTI, kTI}, PeriodKind::Other},
        {"C.12",
         3.5,
         3,
         3.5,
         {upTo(10), upTo(10), upTo(10), upTo(10), upTo(10)},
         PeriodKind::SteelMomentFrame},
        {"D.3", 7, 2.5, 5.5, {kTB, kTB, kTB, kTB, kTB}, PeriodKind::Other},
        {"D.4", 6, 2.5, 5, {kTB, kTB, kTI, kTI, kTI}, PeriodKind::Other},
        {"D.13", 8, 2.5, 6.5, {kTB, kTB, kTB, kTB, kTB}, PeriodKind::Other},
        {"E.2", 6.5, 2.5, 5, {kTB, kTB, upTo(48), upTo(30), upTo(30)}, PeriodKind::Other},
        {"E.5", 5.5, 2.5, 4.5, {kTB, kTB, upTo(48), upTo(30), kTI}, PeriodKind::Other},
        {"F", 4.5, 2.5, 4, {kTB, kTI, kTI, kTI, kTI}, PeriodKind::Other},
        {"G.1",
         2.5,
         1.25,
         2.5,
         {upTo(10), upTo(10), upTo(10), upTo(10), upTo(10)},
         PeriodKind::Other},
        {"G.6", 1.5, 1.5, 1.5, {upTo(10), upTo(10), upTo(10), kTI, kTI}, PeriodKind::Other},
        {"H", 3, 3, 3, {kTB, kTB, kTI, kTI, kTI}, PeriodKind::Other},
    };
    for (const auto& row : rows) {
        const StructuralSystem* system = findSystem(row.code);
        // Has to be an ASSERT, because the lines after it dereference the pointer. A missing code
        // therefore ends the test, and the rows after it go unchecked.
        ASSERT_NE(system, nullptr) << row.code;
        EXPECT_EQ(system->code, row.code);
        // Exact comparison of doubles works because these are table constants, not computed
        // results: 3.25 written in both places gives the same value.
        EXPECT_EQ(system->R, row.R) << row.code;
        EXPECT_EQ(system->Omega0, row.Omega0) << row.code;
        EXPECT_EQ(system->Cd, row.Cd) << row.code;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(system->limits[i], row.limits[i]) << row.code << " " << kLimitCategories[i];
        EXPECT_EQ(system->periodKind, row.kind) << row.code;
    }
}

// Every system of the table once, numbered without a gap in its group, the groups in order.
TEST(StructuralSystem, TheTableIsWhole) {
    const struct {
        char group;
        int rows;
    } groups[] = {{'A', 18}, {'B', 26}, {'C', 12}, {'D', 13},
                  {'E', 8},  {'F', 1},  {'G', 6},  {'H', 1}};
    const auto systems = structuralSystems();
    // Runs on across the groups and is not reset, so it is the position in the whole table: A.18
    // sits at 17 and B.1 at 18.
    std::size_t at = 0;
    for (const auto& g : groups) {
        for (int i = 1; i <= g.rows; ++i, ++at) {
            // Stops a table that is too short before systems is indexed past its end.
            ASSERT_LT(at, systems.size());
            // A group with one row uses the bare letter, such as "F", while the others add a
            // number, such as "B.26". The parentheses make "." + std::to_string(i) a string first;
            // without them the char would be added to a literal's pointer.
            const std::string code =
                g.rows == 1 ? std::string(1, g.group) : g.group + ("." + std::to_string(i));
            EXPECT_EQ(systems[at].code, code);
            EXPECT_EQ(systems[at].group(), g.group);
            EXPECT_FALSE(systems[at].nameId.empty()) << code;
            EXPECT_FALSE(systems[at].nameEn.empty()) << code;
            EXPECT_GT(systems[at].R, 0.0) << code;
        }
    }
    // The loop has counted 85 expected rows by now, so this catches extra rows left after H.
    EXPECT_EQ(at, systems.size());
    const auto listed = systemGroups();
    // Equal sizes are needed before the loop, which indexes both lists with the same i.
    ASSERT_EQ(listed.size(), std::size(groups));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].letter, groups[i].group);
        EXPECT_FALSE(listed[i].nameId.empty());
    }
}

TEST(StructuralSystem, FindByCode) {
    // Surrounding spaces and letter case do not matter in the lookup, and the row found carries
    // the code in its table spelling.
    ASSERT_NE(findSystem(" c.5 "), nullptr);
    EXPECT_EQ(findSystem(" c.5 ")->code, "C.5");
    EXPECT_EQ(findSystem("h")->code, "H");
    // Near misses: "C" names a group of several rows, unlike "H", "C.13" is one past the last of
    // its twelve, "C5" lacks the dot, and "A.0" comes before the first number.
    for (const char* unknown : {"", "C", "C.13", "C5", "C.5.1", "I.1", "A.0"})
        EXPECT_EQ(findSystem(unknown), nullptr) << unknown;
}

TEST(StructuralSystem, PermittedAtACategoryAndHeight) {
    // The B.4 rows bracket the tolerance at a limit: 48.00000000000001 still passes as 48, but 2
    // mm over is refused.
    const struct {
        const char* code;
        char category;
        double hn;
        HeightLimit limit;
        bool permitted;
    } cases[] = {
        {"C.5", 'F', 300, kTB, true},
        {"C.6", 'C', 300, kTB, true},
        {"C.6", 'D', 10, kTI, false},
        {"B.4", 'D', 48, upTo(48), true}, // on the limit: within it
        // Fifteen stories of 3.2 m added up: 48 m to the millimetre.
        {"B.4", 'D', 48.00000000000001, upTo(48), true},
        {"B.4", 'D', 48.002, upTo(48), false},
        {"B.4", 'D', 48.01, upTo(48), false},
        {"B.4", 'F', 31, upTo(30), false},
        {"C.10", 'B', 48, upTo(48), true},
        {"C.10", 'B', 49, upTo(48), false},
        {"A.4", 'B', 20, kTB, true},
        {"A.4", 'C', 3, kTI, false},
        // Category A asks for no particular system.
        {"A.4", 'A', 500, kTB, true},
    };
    for (const auto& c : cases) {
        const StructuralSystem* system = findSystem(c.code);
        ASSERT_NE(system, nullptr) << c.code;
        const SystemPermission permission = systemPermitted(*system, c.category, c.hn);
        // The limit is checked for refused cases too: B.4 at 31 m in category F must still report
        // 30 m.
        EXPECT_EQ(permission.limit, c.limit) << c.code << " " << c.category;
        EXPECT_EQ(permission.permitted, c.permitted) << c.code << " " << c.category << " " << c.hn;
    }
}

} // namespace
} // namespace kev
