/*
 * Writes small place files into a temporary folder, loads them with loadPlaceTable and checks the
 * status, the sum and the three views of the data. The list and the names follow the order of the
 * lines and share their indexes, with entry 0 held by "Input Pemakai", while the table is indexed
 * by the id in each line. The helpers that build, complete and resolve list texts are also tested
 * alone, because a chosen index must lead back to the right place.
 */
#include "data/PlaceTable.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>

namespace kev {
namespace {

using test::TempDir;

// The lines mix commas and semicolons, CR LF and LF, and blanks around names, so one load covers
// the splitting rules. The header is skipped unread, so its colon and comma do no harm.
TEST(PlaceTable, RecordsListAndSum) {
    TempDir dir;
    test::writeFile(dir / kPlaceFileName, "any: header, at all\r\n"
                                          "1,Jawa Barat,Provinsi,107.6191,-6.9175\r\n"
                                          "2,Alpha Town ,Kabupaten,98.5,-7.25\r\n"
                                          "3, Bakongan,Kecamatan;97.4;3.1\r\n"
                                          "4,Kota Medan,Kota,98.6667,3.5833\n");
    // Each line adds the length of its name plus 123 times that of its category, as split.
    const std::int32_t sum = (10 + 123 * 8) + (11 + 123 * 9) + (9 + 123 * 9) + (10 + 123 * 4);
    // The four lines give 994 + 1118 + 1116 + 502 = 3730. The name lengths are taken before
    // trimming: "Alpha Town " counts 11 and " Bakongan" counts 9, although the list shows both
    // without the blank.
    const PlaceLoadResult result = loadPlaceTable(dir.path(), sum);
    ASSERT_EQ(result.status, PlaceLoadStatus::Loaded) << result.message << " sum " << result.sum;
    EXPECT_EQ(result.list,
              (std::vector<std::string>{"Input Pemakai", "Jawa Barat (P)", "Alpha Town (B)",
                                        "Bakongan (C)", "Kota Medan"}));
    const KotaRec& alpha = result.table[2];
    EXPECT_EQ(alpha.id, 2);
    EXPECT_EQ(alpha.namakota, "Alpha Town "); // the record keeps the blank
    EXPECT_EQ(alpha.kategori, "Kabupaten");
    EXPECT_EQ(alpha.bujur, 98.5);
    EXPECT_EQ(alpha.lintang, -7.25);
    EXPECT_EQ(result.table[3].bujur, 97.4);
    EXPECT_EQ(result.table[5].id, 0); // not named by the file: cleared
    EXPECT_EQ(result.table[6500].namakota, "");

    EXPECT_EQ(loadPlaceTable(dir.path(), sum + 1).status, PlaceLoadStatus::IntegrityFailure);
}

TEST(PlaceTable, CategorySuffixes) {
    // The category word is searched for anywhere in the text and in its exact case, so "Ibu Kota
    // Kabupaten" gives (B) and "provinsi" gives nothing. Where two words occur, Provinsi goes
    // before Kabupaten.
    const struct {
        const char* category;
        const char* entry;
    } cases[] = {
        {"Provinsi", "X (P)"},  {"Provinsi Kabupaten", "X (P)"},
        {"Kabupaten", "X (B)"}, {"Ibu Kota Kabupaten", "X (B)"},
        {"Kecamatan", "X (C)"}, {"provinsi", "X"},
        {"Kota", "X"},          {"", "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeListEntry("\t X \r", c.category), c.entry) << c.category;
}

// Texts that several places share are told apart by the places' coordinates, with as few
// decimals as do it (two at least), and only they.
TEST(PlaceTable, RepeatedTextsGetCoordinates) {
    // Coordinates are rounded, not cut: -6.9151 becomes -6.92. The number of decimals is chosen
    // for each shared text: 110.123 and 110.124 are both 110.12 at two decimals, so that text goes
    // to three. Where four decimals still leave equal texts, only the equal ones get #1, #2 and so
    // on.
    const struct {
        const char* what;
        std::vector<ListedPlace> places;
        std::vector<std::string> texts;
    } cases[] = {
        {"no repeats", {{"A", 1, 2}, {"B", 1, 2}, {"A (C)", 1, 2}}, {"A", "B", "A (C)"}},
        {"two decimals tell them apart",
         {{"Sukamaju", 107.6123, -6.9151}, {"Bandung", 107.61, -6.91}, {"Sukamaju", 106.8, -6.2}},
         {"Sukamaju [107.61, -6.92]", "Bandung", "Sukamaju [106.80, -6.20]"}},
        {"three decimals",
         {{"Baru", 110.123, -7.001}, {"Baru", 110.124, -7.001}, {"Lama", 110.123, -7.001}},
         {"Baru [110.123, -7.001]", "Baru [110.124, -7.001]", "Lama"}},
        {"four decimals, only for the name that needs them",
         {{"P", 120.0001, 0.5}, {"P", 120.0002, 0.5}, {"Q", 120.0001, 0.5}, {"Q", 121, 0.5}},
         {"P [120.0001, 0.5000]", "P [120.0002, 0.5000]", "Q [120.00, 0.50]", "Q [121.00, 0.50]"}},
        {"the same place twice: numbered in list order",
         {{"Kampung", 98.1234, 3.1}, {"Kampung", 99, 3.1}, {"Kampung", 98.1234, 3.1}},
         {"Kampung [98.1234, 3.1000] #1", "Kampung [99.0000, 3.1000]",
          "Kampung [98.1234, 3.1000] #2"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> texts = distinctPlaceTexts(c.places);
        EXPECT_EQ(texts, c.texts) << c.what;
        // Holds whatever the expected texts say: a duplicate would shrink the set below the size
        // of the vector.
        EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size()) << c.what;
    }
}

// The list tells repeated places apart; the name a run shows is the place's own.
TEST(PlaceTable, ListTextsAreDistinctAndNamesStayPlain) {
    TempDir dir;
    test::writeFile(dir / kPlaceFileName, "id,namakota,kategori,bujur,lintang\n"
                                          "1,Sukamaju,Desa,107.6123,-6.9151\n"
                                          "2,Sukamaju ,Kecamatan,106.5,-6.5\n"
                                          "3,Sukamaju,Desa,106.8,-6.2\n"
                                          "4,Sukamaju,Kecamatan,108.25,-7.3\n");
    // The lines add up to 3231, not 0, yet the list, the names and the table are filled all the
    // same, which the checks below rely on.
    const PlaceLoadResult result = loadPlaceTable(dir.path(), 0);
    EXPECT_EQ(result.list,
              (std::vector<std::string>{"Input Pemakai", "Sukamaju [107.61, -6.92]",
                                        "Sukamaju (C) [106.50, -6.50]", "Sukamaju [106.80, -6.20]",
                                        "Sukamaju (C) [108.25, -7.30]"}));
    EXPECT_EQ(result.names, (std::vector<std::string>{"Input Pemakai", "Sukamaju", "Sukamaju (C)",
                                                      "Sukamaju", "Sukamaju (C)"}));
    EXPECT_EQ(result.table[3].bujur, 106.8);
    // Typing the name finds the first of them.
    EXPECT_EQ(completePlaceIndex(result.list, "sukamaju"), 1);
    EXPECT_EQ(completePlaceIndex(result.list, "sukamaju (c"), 2);

    // The plain name comes back only when the text equals the list entry at that index. With any
    // difference, or an index outside the list such as -1 or 5 (the list ends at 4), the text is
    // returned as it was typed.
    const struct {
        int index;
        const char* text;
        const char* name;
    } cases[] = {
        {3, "Sukamaju [106.80, -6.20]", "Sukamaju"},
        {2, "Sukamaju (C) [106.50, -6.50]", "Sukamaju (C)"},
        {2, "Sukamaju (C) [106.50, -6.5", "Sukamaju (C) [106.50, -6.5"}, // edited: as typed
        {3, "Sukamaju [107.61, -6.92]", "Sukamaju [107.61, -6.92]"},     // not entry 3's text
        {0, "Input Pemakai", "Input Pemakai"},
        {-1, "Anywhere", "Anywhere"},
        {5, "Sukamaju", "Sukamaju"},
        {-1, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeNameOfText(result.list, result.names, c.index, c.text), c.name)
            << c.index << " " << c.text;
}

TEST(PlaceTable, CompletionTakesTheFirstEntryThatStartsWithTheTypedText) {
    const std::vector<std::string> list = {"Input Pemakai", "Jawa Barat (P)", "Bandung",
                                           "Bandung (B)",   "Kota Bogor",     "bandar"};
    // Case is ignored, but the match must begin at the start of an entry, so "Bogor" does not find
    // "Kota Bogor". "band" fits entries 2, 3 and 5 and gives 2; "Bandung Barat" is longer than any
    // entry it begins like.
    const struct {
        const char* typed;
        int index;
    } cases[] = {
        {"band", 2},   {"BAND", 2},   {"bandung (", 3}, {"Bandar", 5},         {"in", 0},
        {"kota b", 4}, {"Bogor", -1}, {"", -1},         {"Bandung Barat", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(completePlaceIndex(list, c.typed), c.index) << c.typed;
    EXPECT_EQ(completePlaceIndex({}, "a"), -1);
}

TEST(PlaceTable, MissingFileHeaderOnlyAndOddLines) {
    TempDir dir;
    // The expected sum is 0, the sum of no lines at all, and the load must still fail: a missing
    // file does not pass for an empty table.
    const PlaceLoadResult missing = loadPlaceTable(dir.path(), 0);
    EXPECT_EQ(missing.status, PlaceLoadStatus::IntegrityFailure);
    EXPECT_EQ(missing.message, kInvalidPlaceFileMessage);

    test::writeFile(dir / kPlaceFileName, "id,namakota,kategori,bujur,lintang\n");
    const PlaceLoadResult headerOnly = loadPlaceTable(dir.path(), 1);
    EXPECT_EQ(headerOnly.status, PlaceLoadStatus::IntegrityFailure);
    EXPECT_EQ(headerOnly.list, std::vector<std::string>{"Input Pemakai"});
    EXPECT_EQ(headerOnly.sum, 0);

    // Ids without a place in the table, an empty line and binary bytes: listed and summed, but
    // never stored and never a crash.
    test::writeFile(dir / kPlaceFileName,
                    "h\n0,Zero,Kota\n6501,Far,Kota\n\n-3,Neg,Kota\n\xff\x01,\x80,x\n");
    // Six entries are the fixed first one plus five lines, the empty line included. The empty line
    // adds 0 to the sum, and the binary line adds 1 + 123 for its one-byte name and category.
    const PlaceLoadResult odd = loadPlaceTable(dir.path(), 0);
    EXPECT_EQ(odd.list.size(), 6u);
    EXPECT_EQ(odd.sum, (4 + 123 * 4) + (3 + 123 * 4) + 0 + (3 + 123 * 4) + (1 + 123 * 1));
    EXPECT_EQ(odd.table[3].id, 0); // "-3" is read as 3 only when more text follows
}

// A folder or a FIFO in the table's place is refused at once (a FIFO is not waited on), naming
// the file and its folder.
TEST(PlaceTable, AFileThatCannotBeReadIsAFileError) {
    for (const bool fifo : {false, true}) {
        // Made anew in each pass, since mkfifo fails when the name is already taken and the first
        // pass has put a folder there.
        TempDir dir;
        if (fifo)
            ASSERT_EQ(::mkfifo((dir / kPlaceFileName).c_str(), 0600), 0);
        else
            std::filesystem::create_directory(dir / kPlaceFileName);
        const PlaceLoadResult result = loadPlaceTable(dir.path(), 0);
        EXPECT_EQ(result.status, PlaceLoadStatus::FileError);
        EXPECT_NE(result.message.find(std::string(kPlaceFileName) + " in " + dir.path().string() +
                                      ": not a regular file"),
                  std::string::npos)
            << result.message;
    }
}

} // namespace
} // namespace kev
