#include "data/GridCheck.h"

#include "TestGrid.h"
#include "data/GridLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kev {
namespace {

using test::TempDir;

// The line (from 1) of the node (lon, lat), in tenths of a degree, in fullGridTexts.
std::size_t lineOfNode(int lon, int lat) {
    return 2 +
           static_cast<std::size_t>(HazardGrid::kLatCount) *
               static_cast<std::size_t>(lon - HazardGrid::kLonFirst) +
           static_cast<std::size_t>(lat - HazardGrid::kLatFirst);
}

// The text with line `number` (from 1) passed through `edit`.
template <typename Edit> std::string editLine(std::string text, std::size_t number, Edit edit) {
    std::size_t start = 0;
    for (std::size_t n = 1; n < number; ++n)
        start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, edit(text.substr(start, end - start)));
}

// Every character `from` of the text replaced by `to`.
std::string replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from)
            c = to;
    return text;
}

// The forms of a grid's files a user may bring: a line whose fields moved, a byte order mark and
// the dialects of spreadsheets.
TEST(GridCheck, FieldCountsByteOrderMarkAndDialects) {
    static const auto texts = test::fullGridTexts();
    const auto& [pga, tl] = texts;
    // The node 94.4 E, 7.5 N with its PGA written as two fields, "0,2": every value after it moves
    // one column on.
    const std::size_t node = lineOfNode(944, 75);
    const SiteHazard given = test::fullGridNode(944, 75);
    const std::string pgaAsTwo = editLine(pga, node, [](const std::string& line) {
        EXPECT_EQ(line.substr(0, 9), "94.4,7.5,");
        return "94.4,7.5,0,2" + line.substr(line.find(',', 9));
    });
    const std::string fieldAppended =
        editLine(pga, node, [](const std::string& line) { return line + ",1"; });
    const std::string tlFieldAppended =
        editLine(tl, node, [](const std::string& line) { return line + ",7"; });
    // A column more, named in the header and given on every line, is read past.
    std::string withNote;
    for (std::size_t start = 0; start < pga.size();) {
        const std::size_t end = pga.find('\n', start);
        withNote += pga.substr(start, end - start) + (start == 0 ? ",note\n" : ",x\n");
        start = end + 1;
    }
    const std::string bom = "\xEF\xBB\xBF";
    // A spreadsheet's export where the decimal separator is a comma: ';' between the fields.
    const std::string pgaSemicolonComma = replaced(replaced(pga, ',', ';'), '.', ',');
    const std::string tlSemicolonComma = replaced(replaced(tl, ',', ';'), '.', ',');

    const struct {
        const char* what;
        std::string pga;
        std::string tl;
        GridCheck expected;
        const char* file;
        std::vector<std::string> said;
    } cases[] = {
        {"one PGA written as two fields",
         pgaAsTwo,
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line " + std::to_string(node) + ": the line has 8 fields, the header 7"}},
        {"a field appended to a line",
         fieldAppended,
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line " + std::to_string(node) + ": the line has 8 fields, the header 7"}},
        {"a field appended to a TL line",
         pga,
         tlFieldAppended,
         GridCheck::Refused,
         kTlFileName,
         {"line " + std::to_string(node) + ": the line has 4 fields, the header 3"}},
        {"a byte order mark before each header", bom + pga, bom + tl, GridCheck::Passed, "", {}},
        {"the semicolon dialect with decimal commas",
         pgaSemicolonComma,
         tlSemicolonComma,
         GridCheck::Refused,
         kPgaFileName,
         {"line 2: the file is in the semicolon dialect with decimal commas ('94,0')",
          "decimals with '.'"}},
        {"the TL file alone in the semicolon dialect with decimal commas",
         pga,
         tlSemicolonComma,
         GridCheck::Refused,
         kTlFileName,
         {"line 2: the file is in the semicolon dialect with decimal commas ('94,0')"}},
        // Kept as they were read: ';' between the fields with '.' decimals, and a column more.
        {"the semicolon dialect with '.' decimals",
         replaced(pga, ',', ';'),
         tl,
         GridCheck::Passed,
         "",
         {}},
        {"a column more in the header and on every line", withNote, tl, GridCheck::Passed, "", {}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        test::writeFile(dir / kPgaFileName, c.pga);
        test::writeFile(dir / kTlFileName, c.tl);
        HazardGrid grid;
        std::string error;
        EXPECT_EQ(readCheckedGrid(dir / kPgaFileName, dir / kTlFileName, grid, error), c.expected)
            << c.what << ": " << error;
        if (c.expected == GridCheck::Passed) {
            EXPECT_EQ(grid.at(944, 75, SlotPGA), given.PGA) << c.what;
            EXPECT_EQ(grid.at(944, 75, SlotCR1), given.CR1) << c.what;
            EXPECT_EQ(grid.at(944, 75, SlotTL), given.TL) << c.what;
            continue;
        }
        EXPECT_NE(error.find(std::string(c.file) + " in " + dir.path().string()), std::string::npos)
            << c.what << ": " << error;
        for (const std::string& said : c.said)
            EXPECT_NE(error.find(said), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find("lies outside"), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
} // namespace kev
