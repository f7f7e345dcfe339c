// The batch output on the shipped grid, byte for byte: sites across the whole grid, every class,
// and rows that are refused, against a file written by an earlier build.

#include "TestGrid.h"
#include "cli/BatchRun.h"
#include "data/GridLoader.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "seismic/SiteClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kev {
namespace {

const std::filesystem::path kHere = std::filesystem::path(__FILE__).parent_path();
const std::filesystem::path kShippedData = kHere.parent_path().parent_path() / "assets" / "data";

class BatchReference : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kShippedData / kPgaFileName))
            GTEST_SKIP() << "no shipped grid in " << kShippedData;
        GridLoadResult loaded =
            loadHazardGrid(kShippedData, shippedGridProof(), scratch / kBinaryGridFileName);
        ASSERT_EQ(loaded.status, GridLoadStatus::Loaded) << loaded.message;
        grid = std::move(loaded.grid);
    }

    // The output of a batch of `sites`, every class where a row names none.
    std::string batchOutput(const std::filesystem::path& sites) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(sites.c_str(), "rb"),
                                                             &std::fclose);
        EXPECT_TRUE(file) << sites;
        if (!file)
            return {};
        LineReader input(file.get());
        std::ostringstream out;
        std::ostringstream err;
        const BatchOutcome outcome = runBatch(grid, input, "sites", kAllClasses, out, err);
        EXPECT_FALSE(outcome.outputFailed);
        EXPECT_FALSE(outcome.inputFailed);
        return out.str();
    }

    test::TempDir scratch;
    HazardGrid grid;
};

TEST_F(BatchReference, SameBytesAsTheReference) {
    const std::string output = batchOutput(kHere / "batch-reference-input.csv");
    const std::string reference = test::readFile(kHere / "batch-reference.csv");
    ASSERT_FALSE(reference.empty());
    // Compared line by line first, so that a difference names its row.
    std::istringstream got(output);
    std::istringstream expected(reference);
    std::string gotLine;
    std::string expectedLine;
    for (int row = 1; std::getline(expected, expectedLine); ++row) {
        ASSERT_TRUE(std::getline(got, gotLine)) << "output ends before row " << row;
        ASSERT_EQ(gotLine, expectedLine) << "row " << row;
    }
    EXPECT_EQ(output, reference);
}

TEST_F(BatchReference, OutputLargerThanOneBlock) {
    // Several MiB of rows of one site: every row of every line, in order, nothing lost or
    // repeated where the output is handed on.
    constexpr int kLines = 8000;
    test::writeFile(scratch / "one.csv", "106.8167,-6.175,all,\"Jakarta, Pusat\"\n");
    const std::string one = batchOutput(scratch / "one.csv");
    const std::size_t body = one.find("\n1,");
    ASSERT_NE(body, std::string::npos) << one;
    const std::string header = one.substr(0, body + 1);
    // The rows of the site, each starting with its line number "1".
    std::vector<std::string> rows;
    for (std::size_t at = body + 1; at < one.size();) {
        const std::size_t end = one.find('\n', at);
        rows.push_back(one.substr(at, end + 1 - at));
        at = end + 1;
    }
    ASSERT_EQ(rows.size(), 5u) << one;

    std::string sites;
    std::string expected = header;
    for (int line = 1; line <= kLines; ++line) {
        sites += "106.8167,-6.175,all,\"Jakarta, Pusat\"\n";
        for (const std::string& row : rows)
            expected += std::to_string(line) + row.substr(1);
    }
    test::writeFile(scratch / "many.csv", sites);
    const std::string output = batchOutput(scratch / "many.csv");
    ASSERT_GT(output.size(), std::size_t{3} << 20);
    EXPECT_TRUE(output == expected) << "the output differs from " << kLines << " copies";
}

} // namespace
} // namespace kev
