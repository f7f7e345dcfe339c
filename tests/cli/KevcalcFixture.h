// A data folder whose grid covers the cell of the default site, the sums it gives, and kevcalc run
// in this process on it: what the tests of kevcalc's command line start from.
#pragma once

#include "TestGrid.h"
#include "cli/Kevcalc.h"
#include "data/GridLoader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kev::test {

class KevcalcFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writeDefaultSiteGridFiles(data.path());
        std::string error;
        ASSERT_TRUE(measureGridProof(data.path(), sums, error)) << error;
    }

    // kevcalc with `args` on the data folder; its output and messages in `out` and `err`.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--data", data.path().string()});
        return kevcalcMain(args, out, err, sums, drawing);
    }

    TempDir data;
    GridProof sums;
    Drawing drawing;
    std::ostringstream out;
    std::ostringstream err;
};

} // namespace kev::test
