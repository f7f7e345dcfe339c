// The files of a batch (--pdf-dir, --chart-dir) drawn on the batch's worker threads, several at
// once, and written in row order by the one writer.

#include "KevcalcFixture.h"

#include "cli/Kevcalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace kev {
namespace {

// What the drawings of a batch saw: the threads they ran on and the most that ran at once.
struct DrawLog {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    int running = 0;
    int most = 0;
};
DrawLog* drawLog = nullptr;

// Draws the PDF of row "rN" in (9 - N) * 20 ms, so that later rows are drawn first; row r6 cannot
// be drawn.
bool slowDraw(RenderKind, int, int, const SiteRequest& request, const RunResult&,
              std::string& bytes, std::string& error) {
    const int row = std::stoi(request.placeText.substr(1));
    {
        const std::lock_guard lock(drawLog->mutex);
        drawLog->threads.insert(std::this_thread::get_id());
        drawLog->most = std::max(drawLog->most, ++drawLog->running);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds((9 - row) * 20));
    {
        const std::lock_guard lock(drawLog->mutex);
        --drawLog->running;
    }
    if (row == 6) {
        error = "no room for the page";
        return false;
    }
    bytes = "report " + request.placeText;
    return true;
}

class BatchFiles : public test::KevcalcFixture {};

TEST_F(BatchFiles, DrawnOnTheWorkersAtOnceAndWrittenInRowOrder) {
    DrawLog log;
    drawLog = &log;
    drawing.draw = &slowDraw;
    std::string input = "id,lon,lat,class\n";
    for (int i = 1; i <= 8; ++i)
        input += "r" + std::to_string(i) + ",106.8167,-6.1750,SD\n";
    const auto sites = data / "sites.csv";
    test::writeFile(sites, input);
    const auto pdfs = data / "pdf";
    std::filesystem::create_directory(pdfs);

    EXPECT_EQ(run({"--csv", sites.string(), "--pdf-dir", pdfs.string(), "--threads", "4"}),
              kExitOutput);
    drawLog = nullptr;

    EXPECT_FALSE(log.threads.contains(std::this_thread::get_id()));
    EXPECT_GE(log.most, 2);
    // The rows before the one that failed have their files; the rows after it, drawn before
    // it, have none: the batch stopped at the failure, in row order.
    for (int i = 1; i <= 8; ++i) {
        const std::string row = "r" + std::to_string(i);
        const auto file = pdfs / (row + "-SD.pdf");
        EXPECT_EQ(std::filesystem::exists(file), i < 6) << row;
        if (i < 6)
            EXPECT_EQ(test::readFile(file), "report " + row);
    }
    const std::string failed =
        "kevcalc: " + (pdfs / "r6-SD.pdf").string() + ": no room for the page\n";
    EXPECT_NE(err.str().find(failed), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("r7-SD"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("r8-SD"), std::string::npos) << err.str();
}

} // namespace
} // namespace kev
