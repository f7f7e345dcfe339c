// The record readers: good texts of each format read to their values, and a table of bad ones,
// each refused at its line by its rule.

#include "motions/RecordReader.h"
#include "TestGrid.h"

#include "data/FileIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kev {
namespace {

// Turns the m/s² inputs of the time-value cases into g, the unit a record holds whatever its
// source used. The Gal cases write their numbers out instead: 98.0665 Gal is 0.1 g.
constexpr double kG = kStandardGravity;

TEST(RecordReader, ReadsAt2InBothHeaderForms) {
    // The samples are uneven on purpose: three, two and two to a line, parted by spaces or a
    // comma, with a CRLF ending, a blank line, and exponents with and without a leading digit.
    // Only their total has to match NPTS, 3 + 2 + 2 = 7.
    const std::string current = "PEER NGA STRONG MOTION DATABASE RECORD\n"
                                "Synthetic, 01/01/2027, Station, 90\n"
                                "ACCELERATION TIME SERIES IN UNITS OF G\n"
                                "NPTS=    7, DT=   .0050 SEC\n"
                                "  .1000000E-01 -.2000000E-01  .3000000E+00\n"
                                "  -.4E-1,0.5\r\n"
                                "\n"
                                "  6e-3 7\n";
    const RecordRead read = readAt2(current);
    ASSERT_TRUE(read.ok()) << recordErrorText(*read.error);
    EXPECT_DOUBLE_EQ(read.record.dt, 0.005);
    EXPECT_EQ(read.record.accelerationG,
              (std::vector<double>{0.01, -0.02, 0.3, -0.04, 0.5, 0.006, 7.0}));
    // Here the two numbers stand ahead of their names with no equals sign, so 3 and 0.0100 have to
    // be taken by position.
    const std::string older = "title\ndate\nACCELERATION IN G\n   3   0.0100   NPTS, DT\n1 2 3\n";
    const RecordRead old = readAt2(older);
    ASSERT_TRUE(old.ok()) << recordErrorText(*old.error);
    EXPECT_DOUBLE_EQ(old.record.dt, 0.01);
    EXPECT_EQ(old.record.accelerationG, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST(RecordReader, ReadsTimeValueInEachSeparatorAndUnit) {
    struct Case {
        std::string text;
        AccelerationUnit unit;
        double dt;
        std::vector<double> values;
    };
    // A comma parts the fields in the second case but is the decimal mark in the fourth, where a
    // semicolon parts them: "0,01;0,25" is 0.01 s and 0.25 g. The third case starts at 1.00 s, so
    // the step must come from the difference of the times, 1.02 - 1.00, and not from the second
    // time itself.
    const Case cases[] = {
        {"# time acc\n0 0.1\n0.01 -0.2\n0.02 0.3\n", AccelerationUnit::G, 0.01, {0.1, -0.2, 0.3}},
        {"0.0,1\n0.005,2 # comment\n\n0.010,3\n",
         AccelerationUnit::MetresPerSecond2,
         0.005,
         {1 / kG, 2 / kG, 3 / kG}},
        {"1.00\t98.0665\n1.02\t-196.133\n", AccelerationUnit::Gal, 0.02, {0.1, -0.2}},
        {"0;0,5\n0,01;0,25\n", AccelerationUnit::G, 0.01, {0.5, 0.25}},
        // Printed times of a 1/300 s step, rounded to six decimals: the mean step.
        {"0.000000 1\n0.003333 1\n0.006667 1\n0.010000 1\n",
         AccelerationUnit::G,
         0.01 / 3,
         {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const RecordRead read = readTimeValue(c.text, c.unit);
        ASSERT_TRUE(read.ok()) << c.text << recordErrorText(*read.error);
        // Not compared exactly, because a difference such as 1.02 - 1.00 is not the double nearest
        // to 0.02.
        EXPECT_NEAR(read.record.dt, c.dt, 1e-15) << c.text;
        // Stops the test on a wrong count, since the loop below indexes the record by the expected
        // size.
        ASSERT_EQ(read.record.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(read.record.accelerationG[i], c.values[i], 1e-15) << c.text;
    }
}

TEST(RecordReader, ReadsSingleColumn) {
    const RecordRead read =
        readSingleColumn("# dt 0.02\n  0.1\n-0.2\n\n# more\n3e-1\n", 0.02, AccelerationUnit::G);
    ASSERT_TRUE(read.ok()) << recordErrorText(*read.error);
    EXPECT_DOUBLE_EQ(read.record.dt, 0.02);
    EXPECT_EQ(read.record.accelerationG, (std::vector<double>{0.1, -0.2, 0.3}));
    const RecordRead gal = readSingleColumn("980.665\n0\n", 0.01, AccelerationUnit::Gal);
    ASSERT_TRUE(gal.ok());
    EXPECT_DOUBLE_EQ(gal.record.accelerationG[0], 1.0);
}

// Picks the reader that a bad text is handed to.
enum class Format { At2, TimeValue, Column };

struct BadCase {
    const char* name;
    Format format;
    std::string text;
    // Counted from 1 over the whole text, comment lines included; 0 where there is no line to
    // blame, as in a column without values.
    long long line;
    RecordRule rule;
    std::string values; // a part of the error's values
};

// Three lines, which puts the NPTS line at 4 and the first samples at 5 in each case built on it.
const std::string kHead = "title\nevent\nACCELERATION TIME SERIES IN UNITS OF G\n";

TEST(RecordReader, RefusesBadTextsAtTheirLineByTheirRule) {
    const BadCase cases[] = {
        {"three lines", Format::At2, "a\nb\nc\n", 4, RecordRule::At2Header, "3 lines"},
        {"no NPTS", Format::At2, kHead + "DT= 0.01 SEC\n1 2\n", 4, RecordRule::At2Header, "DT"},
        {"NPTS not a number", Format::At2, kHead + "NPTS= 1x, DT= 0.01\n1\n", 4,
         RecordRule::NotANumber, "1x"},
        {"NPTS not whole", Format::At2, kHead + "NPTS= 2.5, DT= 0.01\n1\n", 4,
         RecordRule::NotANumber, "2.5"},
        {"DT zero", Format::At2, kHead + "NPTS= 2, DT= 0.000\n1 2\n", 4, RecordRule::BadTimeStep,
         "0.000"},
        {"DT negative", Format::At2, kHead + "NPTS= 2, DT= -0.01\n1 2\n", 4,
         RecordRule::BadTimeStep, "-0.01"},
        {"fewer values", Format::At2, kHead + "NPTS= 4, DT= 0.01\n1 2\n3\n", 6,
         RecordRule::CountDisagrees, "3 values, NPTS= 4"},
        {"more values", Format::At2, kHead + "NPTS= 2, DT= 0.01\n1 2\n3\n4\n", 6,
         RecordRule::CountDisagrees, "more values than NPTS= 2"},
        {"a value not a number", Format::At2, kHead + "NPTS= 3, DT= 0.01\n1 2\n0.1.2\n", 6,
         RecordRule::NotANumber, "0.1.2"},
        {"a value too large", Format::At2, kHead + "NPTS= 2, DT= 0.01\n1 1e999\n", 5,
         RecordRule::NotFinite, "1e999"},
        {"too long", Format::At2, kHead + "NPTS= 4194305, DT= 0.01\n", 4, RecordRule::TooLong,
         "4194305"},
        {"one sample", Format::At2, kHead + "NPTS= 1, DT= 0.01\n1\n", 4, RecordRule::TooShort,
         "NPTS= 1"},
        {"units not g", Format::At2,
         "a\nb\nACCELERATION TIME SERIES IN UNITS OF CM/S/S\nNPTS= 1, DT= 0.01\n1\n", 3,
         RecordRule::UnitNotForFormat, "CM/S/S"},
        {"step changes", Format::TimeValue, "0 1\n0.01 2\n0.02 3\n0.04 4\n", 4,
         RecordRule::StepNotConstant, "0.02"},
        {"time goes back", Format::TimeValue, "0 1\n0.01 2\n0.005 3\n", 3,
         RecordRule::StepNotConstant, "-0.005"},
        {"time stands", Format::TimeValue, "# c\n0.5 1\n0.5 2\n", 3, RecordRule::BadTimeStep,
         "0.5 then 0.5"},
        {"one field", Format::TimeValue, "0 1\n0.01\n", 2, RecordRule::BadRow, "1 fields"},
        {"three fields", Format::TimeValue, "0 1 2\n", 1, RecordRule::BadRow, "3 fields"},
        {"header row", Format::TimeValue, "time,acc\n0,1\n", 1, RecordRule::NotANumber, "time"},
        {"one row", Format::TimeValue, "# c\n0 1\n", 2, RecordRule::TooShort, "1 rows"},
        {"column with two", Format::Column, "0.1\n0.2 0.3\n", 2, RecordRule::BadRow, "2 fields"},
        {"column decimal comma", Format::Column, "0,1\n", 1, RecordRule::BadRow, "2 fields"},
        {"column not a number", Format::Column, "0.1\nabc\n", 2, RecordRule::NotANumber, "abc"},
        {"column empty", Format::Column, "# nothing\n", 0, RecordRule::TooShort, "0 values"},
    };
    for (const BadCase& c : cases) {
        // Fresh for each case, so no error carries over from the one before.
        RecordRead read;
        switch (c.format) {
        case Format::At2:
            read = readAt2(c.text);
            break;
        case Format::TimeValue:
            read = readTimeValue(c.text, AccelerationUnit::G);
            break;
        case Format::Column:
            read = readSingleColumn(c.text, 0.01, AccelerationUnit::G);
            break;
        }
        // Has to stop the test, as the checks below dereference the error.
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.error->line, c.line) << c.name << ": " << recordErrorText(*read.error);
        EXPECT_EQ(read.error->rule, c.rule) << c.name << ": " << recordErrorText(*read.error);
        EXPECT_NE(read.error->values.find(c.values), std::string::npos)
            << c.name << ": " << read.error->values;
    }
}

TEST(RecordReader, ColumnNeedsAStepAboveZero) {
    // NaN is listed because it compares false with every number: a check for dt <= 0 alone would
    // let it through.
    for (const double dt : {0.0, -0.01, std::nan("")}) {
        const RecordRead read = readSingleColumn("1\n2\n", dt, AccelerationUnit::G);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error->rule, RecordRule::BadTimeStep);
    }
}

TEST(RecordReader, ColumnLongerThanItsLimitIsRefused) {
    std::string text;
    text.reserve(2 * (kMaxRecordSamples + 1));
    // The <= writes one line more than the limit, each of two characters, which is what the
    // reserve above allows for.
    for (std::size_t i = 0; i <= kMaxRecordSamples; ++i)
        text += "0\n";
    const RecordRead read = readSingleColumn(text, 0.01, AccelerationUnit::G);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->rule, RecordRule::TooLong);
    // With one sample to a line, the first sample over the limit stands on line kMaxRecordSamples
    // + 1.
    EXPECT_EQ(read.error->line, static_cast<long long>(kMaxRecordSamples) + 1);
}

TEST(RecordReader, FilesAreReadAsDataFiles) {
    test::TempDir dir;
    std::string error;
    ASSERT_EQ(writeOutputFile(dir / "a.txt", "0 0.1\n0.01 0.2\n", error), WriteStatus::Written);
    // The closing 0.0 does no harm here, since a time-value file yields its step from its own
    // times.
    RecordSource source{dir / "a.txt", RecordFormat::TimeValue, AccelerationUnit::G, 0.0};
    const RecordRead read = readRecordFile(source);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.record.source, (dir / "a.txt").string());
    // A path that does not exist and one that is a directory must both end as Unreadable. No text
    // was reached, so the line is 0, and the values name the path instead.
    for (const auto& path : {dir / "missing.txt", dir.path()}) {
        source.path = path;
        const RecordRead bad = readRecordFile(source);
        ASSERT_FALSE(bad.ok());
        EXPECT_EQ(bad.error->rule, RecordRule::Unreadable);
        EXPECT_EQ(bad.error->line, 0);
        EXPECT_NE(bad.error->values.find(path.filename().string()), std::string::npos);
    }
}

TEST(RecordReader, ErrorTextNamesLineRuleAndValues) {
    // The line comes first, then the rule as a sentence, then the values in brackets. The code
    // checked below is a separate, hyphenated form of the rule.
    EXPECT_EQ(recordErrorText({7, RecordRule::StepNotConstant, "0.01 then 0.02"}),
              "line 7: the time step is not constant (0.01 then 0.02)");
    EXPECT_EQ(recordRuleCode(RecordRule::CountDisagrees), "count-disagrees");
}

} // namespace
} // namespace kev
