/*
 * Pins the exact text of the number and padding functions, character by character, since columns
 * of a report line up only if widths and rounding never shift. Numbers are padded on the left and
 * names on the right, and the width is a minimum. The last test repeats some calls under a locale
 * with a decimal comma, where the text must stay the same.
 */
#include "data/Format.h"
#include "data/Routines.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>

namespace kev {
namespace {

TEST(Format, FixedFormatsOfTheReport) {
    EXPECT_EQ(formatFixed(0.72, 8, 6), "0.720000");
    EXPECT_EQ(formatFixed(6.0, 8, 6), "6.000000");
    EXPECT_EQ(formatFixed(-0.5, 8, 6), "-0.500000");
    EXPECT_EQ(formatFixed(12345.678, 8, 6), "12345.678000"); // never cut
    EXPECT_EQ(formatFixed(5.999999999999987, 12, 3), "       6.000");
    EXPECT_EQ(formatFixed(0.15000000000000002, 12, 3), "       0.150");
    EXPECT_EQ(formatFixed(0.0666667, 7, 4), " 0.0667");
    EXPECT_EQ(formatFixed(0.125, 4, 2), "0.12"); // the exact tie rounds to even, as printf does
    // Also an exact tie: 37.5 hundredths goes to the even 38, so here rounding to even goes up.
    EXPECT_EQ(formatFixed(0.375, 4, 2), "0.38");
    EXPECT_EQ(formatFixed(1.5, 8, 4), "  1.5000");
    EXPECT_EQ(formatInt(7, 3), "  7");
    EXPECT_EQ(formatInt(-1234, 3), "-1234");
    EXPECT_EQ(padRight("Bandung", 20), "Bandung             ");
    EXPECT_EQ(padRight("a name longer than twenty", 20), "a name longer than twenty");
}

TEST(Format, NotANumberAndInfinities) {
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 8, 6), "     NAN");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 8, 6), "     INF");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 7, 4), "   -INF");
}

// The digits are as few as identify the double: 0.72 needs two, while 0.1 + 0.2 is not the double
// nearest 0.3 and needs seventeen.
TEST(Format, ShortestTextReadsBackExactly) {
    EXPECT_EQ(formatShortest(0.72), "0.72");
    EXPECT_EQ(formatShortest(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(formatShortest(6), "6");
}

// Qt sets the C locale from the environment, and Indonesian settings write decimal commas.
TEST(Format, IgnoresADecimalCommaLocale) {
    // A null name only asks for the current locale. The answer is copied because a later setlocale
    // call may overwrite the string it points to.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    const char* chosen = nullptr;
    // Systems spell the encoding differently, so both forms are tried. A failed setlocale returns
    // null and leaves the locale as it was.
    for (const char* name : {"id_ID.UTF-8", "id_ID.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if ((chosen = std::setlocale(LC_ALL, name)))
            break;
    if (!chosen) {
        if (std::getenv("CI"))
            FAIL() << "no decimal-comma locale is installed; tools/setup.sh generates id_ID.UTF-8";
        GTEST_SKIP() << "no decimal-comma locale is installed";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(formatFixed(0.72, 8, 6), "0.720000");
    EXPECT_EQ(formatFixed(106.8167, 12, 3), "     106.817");
    EXPECT_EQ(formatShortest(-6.175), "-6.175");
    EXPECT_EQ(stof("0.5"), 0.5);
    // Reading stops at the comma; a result of 0.5 would mean that the locale had reached the
    // parser.
    EXPECT_EQ(stof("0,5"), 0.0);
    // The locale belongs to the whole process, so later tests would otherwise inherit the comma.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace kev
