// The suite file: its dialects, the formats its rows choose, and a table of bad suites, each
// refused at its line by its rule.

#include "motions/Suite.h"

#include <gtest/gtest.h>

#include <string>

namespace kev {
namespace {

// Parses suite text held in strings and checks the entries, or the one error, that come back. Good
// suites are compared field by field, bad ones by line, rule and quoted values, and a last test
// sends a suite through suiteCsvText and the reader again. Relative record paths are joined to
// this folder. No test creates it or the records named in it, so reading a suite must not depend
// on those files being there.
const std::filesystem::path kFolder = "/suites/one";

TEST(Suite, ReadsPairsAndSingleComponentsWithTheirFormats) {
    const std::string text = "id,file1,file2,units,dt,scale_min,scale_max\n"
                             "GM01,a/GM01-1.AT2,a/GM01-2.at2,,,,\n"
                             "\n"
                             "GM02,b.txt,,gal,0.005,0.5,2\n"
                             "\"GM 03, east\",/abs/c.csv,d.csv,m/s2,,,\n"
                             ",,,,,,\n";
    const SuiteRead read = readSuiteCsv(text, kFolder);
    ASSERT_TRUE(read.ok()) << suiteErrorText(*read.error);
    const auto& entries = read.suite.entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].line, 2);
    EXPECT_TRUE(entries[0].isPair());
    // files keeps the names as typed in the suite, while sources holds the paths to open.
    EXPECT_EQ(entries[0].files, (std::vector<std::string>{"a/GM01-1.AT2", "a/GM01-2.at2"}));
    EXPECT_EQ(entries[0].sources[1].path, kFolder / "a/GM01-2.at2");
    // The ending chooses the format in either case, .AT2 or .at2, and an AT2 record with no unit
    // is in g.
    EXPECT_EQ(entries[0].sources[0].format, RecordFormat::At2);
    EXPECT_EQ(entries[0].sources[0].unit, AccelerationUnit::G);
    EXPECT_DOUBLE_EQ(entries[0].scaleMin, kDefaultScaleMin);
    EXPECT_DOUBLE_EQ(entries[0].scaleMax, kDefaultScaleMax);

    EXPECT_EQ(entries[1].line, 4);
    EXPECT_FALSE(entries[1].isPair());
    // The dt given in this row is what makes b.txt a single column of values; c.csv below has none
    // and is read as time and value.
    EXPECT_EQ(entries[1].sources[0].format, RecordFormat::SingleColumn);
    EXPECT_EQ(entries[1].sources[0].unit, AccelerationUnit::Gal);
    EXPECT_DOUBLE_EQ(entries[1].sources[0].dt, 0.005);
    EXPECT_DOUBLE_EQ(entries[1].scaleMin, 0.5);
    EXPECT_DOUBLE_EQ(entries[1].scaleMax, 2.0);

    EXPECT_EQ(entries[2].id, "GM 03, east");
    // An absolute path stays as it is, while d.csv in the same row is joined to the folder.
    EXPECT_EQ(entries[2].sources[0].path, std::filesystem::path("/abs/c.csv"));
    EXPECT_EQ(entries[2].sources[1].path, kFolder / "d.csv");
    EXPECT_EQ(entries[2].sources[0].format, RecordFormat::TimeValue);
    EXPECT_EQ(entries[2].sources[0].unit, AccelerationUnit::MetresPerSecond2);
}

TEST(Suite, ReadsSemicolonsTabsSepLineAndByteOrderMark) {
    // With semicolons between the fields a comma can be the decimal sign, so 0,02 is 0.02. The
    // texts also vary the case of column names, units and formats, and the first begins with the
    // UTF-8 byte order mark, which must not become part of the name ID.
    const std::string texts[] = {
        "\xEF\xBB\xBFID;File1;Units;DT;Format\nr1;x.dat;G;0,02;column\n",
        "sep=;\nid;file1;units;dt;format\nr1;x.dat;g;0,02;COLUMN\n",
        "id\tfile1\tunits\tdt\tformat\nr1\tx.dat\tg\t0.02\tcolumn\n",
    };
    for (const std::string& text : texts) {
        const SuiteRead read = readSuiteCsv(text, kFolder);
        ASSERT_TRUE(read.ok()) << text << suiteErrorText(*read.error);
        ASSERT_EQ(read.suite.entries.size(), 1u);
        EXPECT_EQ(read.suite.entries[0].sources[0].format, RecordFormat::SingleColumn);
        EXPECT_DOUBLE_EQ(read.suite.entries[0].sources[0].dt, 0.02);
    }
}

TEST(Suite, RefusesBadSuitesAtTheirLineByTheirRule) {
    struct Case {
        const char* name;
        std::string text;
        long long line;
        SuiteRule rule;
        // Text that must occur somewhere in the error's values, not the whole of it.
        std::string values;
    };
    const std::string h = "id,file1,file2,units,dt,format,scale_min,scale_max\n";
    const Case cases[] = {
        {"empty", "", 0, SuiteRule::NoHeader, ""},
        {"no rows", h + "\n", 0, SuiteRule::NoRecord, ""},
        {"unknown column", "id,file1,weight\n", 1, SuiteRule::UnknownColumn, "weight"},
        {"column twice", "id,file1,FILE1\n", 1, SuiteRule::ColumnTwice, "FILE1"},
        {"no file1 column", "id,file2\n", 1, SuiteRule::MissingColumn, "file1"},
        {"no id column", "file1\n", 1, SuiteRule::MissingColumn, "id"},
        {"unclosed quote", h + "\"a,b.AT2\n", 2, SuiteRule::UnclosedQuote, "\"a"},
        {"field outside", "id,file1\na,b.AT2,extra\n", 2, SuiteRule::FieldOutsideColumns,
         "field 3 'extra'"},
        {"no id", h + ",a.AT2\n", 2, SuiteRule::MissingId, ""},
        {"id twice", h + "a,x.AT2\nb,y.AT2\na,z.AT2\n", 4, SuiteRule::IdTwice, "line 2"},
        {"ids one file name", h + "GM 1,x.AT2\ngm_1,y.AT2\n", 3, SuiteRule::IdTwice, "'GM 1'"},
        {"no file1", h + "a,,b.AT2\n", 2, SuiteRule::MissingFile, ""},
        {"unknown unit", h + "a,b.txt,,mg\n", 2, SuiteRule::UnknownUnit, "mg"},
        {"missing unit", h + "a,b.txt\n", 2, SuiteRule::MissingUnit, "b.txt"},
        {"AT2 in gal", h + "a,b.AT2,,gal\n", 2, SuiteRule::UnitNotForFormat, "gal for b.AT2"},
        {"unknown format", h + "a,b.txt,,g,,csv\n", 2, SuiteRule::UnknownFormat, "csv"},
        {"dt not a number", h + "a,b.txt,,g,fast\n", 2, SuiteRule::BadTimeStep, "fast"},
        {"dt zero", h + "a,b.txt,,g,0\n", 2, SuiteRule::BadTimeStep, "'0'"},
        {"column without dt", h + "a,b.txt,,g,,column\n", 2, SuiteRule::MissingTimeStep, "b.txt"},
        {"dt for AT2", h + "a,b.AT2,,,0.01\n", 2, SuiteRule::TimeStepNotForFormat, "0.01"},
        {"dt for time-value", h + "a,b.txt,,g,0.01,time-value\n", 2,
         SuiteRule::TimeStepNotForFormat, "0.01"},
        {"scale_min zero", h + "a,b.AT2,,,,,0\n", 2, SuiteRule::BadScaleLimit, "scale_min"},
        {"scale_max word", h + "a,b.AT2,,,,,,big\n", 2, SuiteRule::BadScaleLimit, "big"},
        {"min above max", h + "a,b.AT2,,,,,3,2\n", 2, SuiteRule::BadScaleLimit,
         "scale_min 3 above scale_max 2"},
    };
    for (const Case& c : cases) {
        const SuiteRead read = readSuiteCsv(c.text, kFolder);
        // ASSERT, because the checks below dereference the error.
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.error->line, c.line) << c.name << ": " << suiteErrorText(*read.error);
        EXPECT_EQ(read.error->rule, c.rule) << c.name << ": " << suiteErrorText(*read.error);
        EXPECT_NE(read.error->values.find(c.values), std::string::npos)
            << c.name << ": " << read.error->values;
    }
}

TEST(Suite, TooManyRecordsAreRefused) {
    std::string text = "id,file1\n";
    // The <= writes one row more than the limit. Row i stands on line i + 2, after the header, so
    // the first row too many, i = kMaxSuiteEntries, is on the line expected below.
    for (std::size_t i = 0; i <= kMaxSuiteEntries; ++i)
        text += "r" + std::to_string(i) + ",x.AT2\n";
    const SuiteRead read = readSuiteCsv(text, kFolder);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->rule, SuiteRule::TooManyRecords);
    EXPECT_EQ(read.error->line, static_cast<long long>(kMaxSuiteEntries) + 2);
}

TEST(Suite, WrittenSuiteReadsBackTheSame) {
    const std::string text = "id,file1,file2,units,dt,scale_min,scale_max\n"
                             "GM01,a/GM01-1.AT2,a/GM01-2.AT2,,,,\n"
                             "GM02,b.txt,,gal,0.005,0.5,2\n"
                             "\"GM 03, east\",c.csv,d.csv,m/s2,,,\n";
    const SuiteRead read = readSuiteCsv(text, kFolder);
    ASSERT_TRUE(read.ok());
    // Reading, writing and reading again must lose nothing. The id with a comma has to be quoted
    // on the way out, or its row would split into one field too many.
    const SuiteRead again = readSuiteCsv(suiteCsvText(read.suite), kFolder);
    ASSERT_TRUE(again.ok()) << suiteErrorText(*again.error);
    ASSERT_EQ(again.suite.entries.size(), read.suite.entries.size());
    for (std::size_t i = 0; i < read.suite.entries.size(); ++i) {
        const SuiteEntry& a = read.suite.entries[i];
        const SuiteEntry& b = again.suite.entries[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.files, b.files);
        EXPECT_EQ(a.units, b.units);
        // Compared exactly, as the scale limits are, so the writer may not round them.
        EXPECT_EQ(a.dt, b.dt);
        EXPECT_EQ(a.scaleMin, b.scaleMin);
        EXPECT_EQ(a.scaleMax, b.scaleMax);
        ASSERT_EQ(a.sources.size(), b.sources.size());
        for (std::size_t f = 0; f < a.sources.size(); ++f) {
            EXPECT_EQ(a.sources[f].path, b.sources[f].path);
            // The format is not a column of this text but follows from the ending and dt, so a dt
            // dropped in writing would show here as well.
            EXPECT_EQ(a.sources[f].format, b.sources[f].format);
        }
    }
}

} // namespace
} // namespace kev
