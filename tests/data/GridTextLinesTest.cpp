// The grid's text lines in every form a reader meets: each field read as kev::stof reads it (a
// number, or 0), the fields split at ',' and ';' with empty ones skipped, a colon ending the line,
// and a line of another field count refused.
#include "data/GridLoader.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace kev {
namespace {

TEST(GridTextLines, EachFieldAsTheNumberReaderReadsIt) {
    const struct {
        const char* line;         // of TL.CSV, at the node 94.5, 7.5
        std::optional<double> tl; // nothing: the line is refused
    } cases[] = {
        {"94.5,7.5,8", 8.0},
        {"94.5;7.5;8", 8.0},
        {",94.5,,7.5;;8,", 8.0}, // empty fields are no fields
        {"94.5,7.5, 8", 8.0},    // leading blanks are read over
        {"94.5,7.5,8 ", 0.0},    // a trailing blank makes no number
        {"94.5,7.5,8\t", 0.0},   // nor does a tab
        {"94.5,7.5,+8", 8.0},
        {"94.5,7.5,-8.25", -8.25},
        {"94.5,7.5,.5", 0.5},
        {"94.5,7.5,8e0", 8.0},
        {"94.5,7.5,8e", 0.0},
        {"94.5,7.5,1e999", 0.0}, // beyond a double
        {"94.5,7.5,0x10", 0.0},
        {"94.5,7.5,inf", 0.0},
        {"94.5,7.5,-+8", 0.0},
        {"94.5,7.5,8:9,10", 8.0}, // a colon ends the line
        {"94.5,7.5,8,9", std::nullopt},
        {"94.5,7.5", std::nullopt},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::writeFile(dir / kPgaFileName, "LON,LAT,PGA,SS,S1,CRS,CR1\n");
        test::writeFile(dir / kTlFileName, std::string("LON,LAT,TL\n") + c.line + "\n");
        HazardGrid grid;
        IntegritySum pga;
        IntegritySum tl;
        std::string error;
        const bool read = readGridText(dir.path(), grid, pga, tl, error);
        EXPECT_EQ(read, c.tl.has_value()) << c.line << ": " << error;
        if (read && c.tl) {
            EXPECT_EQ(grid.at(945, 75, SlotTL), *c.tl) << c.line;
            // 94.5 + 7.5 and the value, rounded half to even.
            EXPECT_EQ(tl.integer, static_cast<int>(std::nearbyint(102.0 + *c.tl))) << c.line;
        }
    }
}

} // namespace
} // namespace kev
