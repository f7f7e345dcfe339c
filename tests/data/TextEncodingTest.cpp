// UTF-8 inside: the edges where Latin-1 comes in or goes out, the blanking of control and
// direction characters, and the place table read as Latin-1 and kept as UTF-8.
#include "data/TextEncoding.h"

#include "TestGrid.h"
#include "data/PlaceTable.h"
#include "data/Routines.h"
#include "results/Job.h"
#include "results/ReportSheet.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

// "Café 東京 — Gedung", written out byte by byte.
constexpr const char* kMixed = "Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xE2\x80\x94 Gedung";

TEST(TextEncoding, Latin1BytesAreTheCharactersOfTheirCodes) {
    EXPECT_EQ(latin1ToUtf8("Caf\xE9 \xA0\xFF\x85 a"), "Caf\xC3\xA9 \xC2\xA0\xC3\xBF\xC2\x85 a");
    EXPECT_EQ(latin1ToUtf8("plain"), "plain");
}

TEST(TextEncoding, BytesThatAreNotUtf8BecomeOneReplacementEach) {
    const struct {
        const char* text;
        const char* valid;
    } cases[] = {
        {kMixed, kMixed},
        {"Caf\xE9", "Caf\xEF\xBF\xBD"},                                           // a Latin-1 byte
        {"\xC3", "\xEF\xBF\xBD"},                                                 // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // > U+10FFFF
        {"\xF0\x9F\x8F\x97", "\xF0\x9F\x8F\x97"}, // U+1F3D7, four bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(validUtf8(c.text), c.valid) << c.text;
}

TEST(TextEncoding, Latin1OutNamesTheFirstCharacterItCannotHold) {
    const Latin1Text cafe = utf8ToLatin1("Caf\xC3\xA9 \xC2\xB0");
    EXPECT_EQ(cafe.bytes, "Caf\xE9 \xB0");
    EXPECT_FALSE(cafe.beyond);

    const Latin1Text mixed = utf8ToLatin1(kMixed);
    ASSERT_TRUE(mixed.beyond);
    EXPECT_EQ(mixed.beyond->character, "\xE6\x9D\xB1"); // 東
    EXPECT_EQ(mixed.beyond->code, U'\u6771');

    const Latin1Text broken = utf8ToLatin1("a\xFF");
    ASSERT_TRUE(broken.beyond);
    EXPECT_EQ(broken.beyond->code, U'\uFFFD');
}

TEST(TextEncoding, CodePoints) {
    EXPECT_EQ(utf8CodePoints(kMixed), U"Caf\u00e9 \u6771\u4eac \u2014 Gedung");
    EXPECT_EQ(utf8CodePoints("a\xE9"), U"a\uFFFD");
}

// The C1 controls and the direction marks, in UTF-8, become one blank each; their neighbours and
// the letters of other scripts stay.
TEST(TextEncoding, ControlAndDirectionCharactersBecomeBlanks) {
    const struct {
        const char* text;
        const char* blanked;
    } cases[] = {
        {"a\xC2\x80"
         "b\xC2\x9F"
         "c",
         "a b c"},                            // U+0080, U+009F
        {"a\xC2\x9B[2Jb", "a [2Jb"},          // U+009B, the C1 form of ESC [
        {"\xE2\x80\x8Ex\xE2\x80\x8F", " x "}, // U+200E, U+200F
        {"\xC2\xA0\xE2\x80\x8D\xE2\x80\x90", "\xC2\xA0\xE2\x80\x8D\xE2\x80\x90"}, // neighbours
        {kMixed, kMixed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blankControls(c.text), c.blanked) << c.text;
}

// The place file is 8-bit: "Caf\xE9" is read as "Café" in UTF-8, and the file's sum counts its
// own bytes (4 + 123 * 9 for the name and "Kabupaten").
TEST(TextEncoding, ThePlaceTableIsReadAsLatin1) {
    test::TempDir dir;
    test::writeFile(dir / kPlaceFileName, "id,namakota,kategori,bujur,lintang\r\n"
                                          "1,Caf\xE9,Kabupaten,106.8451,-6.2146\r\n");
    const PlaceLoadResult result = loadPlaceTable(dir.path(), 4 + 123 * 9);
    ASSERT_EQ(result.status, PlaceLoadStatus::Loaded) << result.message;
    EXPECT_EQ(result.table[1].namakota, "Caf\xC3\xA9");
    ASSERT_EQ(result.list.size(), 2u);
    EXPECT_EQ(result.list[1], "Caf\xC3\xA9 (B)");
    EXPECT_EQ(result.names[1], "Caf\xC3\xA9 (B)");
}

// A job's texts go into its file as they are and come back the same.
TEST(TextEncoding, AJobKeepsItsTextsAsTheyAre) {
    Job job;
    job.site.lonText = "106.8167";
    job.site.latText = "-6.1750";
    job.site.placeText = kMixed;
    job.print.project.name = kMixed;
    const std::string text = jobFileText(job);
    EXPECT_NE(text.find(std::string("\"place\": \"") + kMixed + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\"name\": \"") + kMixed + "\""), std::string::npos) << text;
    const JobRead read = readJobFile(text);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.job->site.placeText, kMixed);
    EXPECT_EQ(read.job->print.project.name, kMixed);
}

// The PDF report's coordinates carry the degree sign, in UTF-8.
TEST(TextEncoding, TheReportSheetsDegreeSignIsUtf8) {
    SiteRequest request;
    request.lonText = "106.8167";
    request.latText = "-6.1750";
    request.entered = EnteredHazard{"0.9", "0.4", "8", "0.4"};
    RunResult run;
    const ReportSheet sheet = buildReportSheet(request, run);
    int degrees = 0;
    for (const SheetBlock& block : sheet.site)
        for (const SheetRow& row : block.rows)
            if (row.value == "106.8167" || row.value == "-6.1750") {
                EXPECT_EQ(row.unit, "\xC2\xB0") << row.label;
                ++degrees;
            }
    EXPECT_EQ(degrees, 2);
}

} // namespace
} // namespace kev
