// Start-up costs beside their floors, each printed with the ratio to the floor:
// - a warm start: a fresh kevcalc process giving one report from a full-size grid whose
//   "TABVAL.BIN" is present, beside a fresh process that maps and touches that 4.6 MB file;
// - the text load of a first start: both grid text files read into a grid with their sums, beside
//   reading the same files and converting every number in them with std::from_chars once;
// - the window's fresh start to its first exposure, as the program builds it (kevstart_window),
//   beside the fresh start of a bare Qt Widgets window of the same size built the same way
//   (kevstart_bare; goal: at most 1.5 times it): offscreen, and on a display of the benchmark's
//   own (Xvfb, when installed), where the connection and any graphics driver cost what they
//   cost on a desktop;
// - the same starts until the event loop is free once the window is on screen (two zero-timer
//   round trips answered): the window looks ready at its exposure, and this is when it answers.
// The PDFs of a batch are kevpdf_bench's, beside one PDF page drawn in process.
//
// kevcalc checks the shipped sums, so the shipped data files are copied into a temporary folder,
// removed when the process ends; a first kevcalc run there writes "TABVAL.BIN".

#include "BenchProcess.h"
#include "OwnDisplay.h"
#include "ShippedDataCopy.h"
#include "data/FileIO.h"
#include "data/GridLoader.h"
#include "data/HazardGrid.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bench::Clock;

using bench::millisecondsSince;
using bench::runProcess;

// The data folder with a warm "TABVAL.BIN", and the programs beside this benchmark.
class StartFixture {
public:
    static StartFixture& instance() {
        static StartFixture fixture;
        return fixture;
    }
    StartFixture(const StartFixture&) = delete;
    StartFixture& operator=(const StartFixture&) = delete;

    std::optional<kev::bench::ShippedDataCopy> data;
    fs::path dir;     // data's folder
    fs::path kevcalc; // ../kevcalc from the folder of this benchmark
    fs::path touch;   // the floor's helper, beside this benchmark
    fs::path window;  // the window's start, beside this benchmark; empty when not built
    fs::path bare;    // the bare Qt window's start, beside this benchmark
    std::string error;

private:
    StartFixture() {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        kevcalc = self.parent_path().parent_path() / "kevcalc";
        touch = self.parent_path() / "kevstart_touch";
        if (fs::exists(self.parent_path() / "kevstart_window"))
            window = self.parent_path() / "kevstart_window";
        if (fs::exists(self.parent_path() / "kevstart_bare"))
            bare = self.parent_path() / "kevstart_bare";
        if (ec || !fs::exists(kevcalc) || !fs::exists(touch)) {
            error = "kevcalc or kevstart_touch not found beside " + self.string();
            return;
        }
        try {
            data.emplace("kevstart-bench-");
        } catch (const fs::filesystem_error& failure) {
            error = failure.what();
            return;
        }
        dir = data->dir();
        if (!runProcess(reportArgs()) || !fs::exists(dir / kev::kBinaryGridFileName)) {
            error = "kevcalc did not load the grid and write TABVAL.BIN in " + dir.string();
            return;
        }
    }

public:
    std::vector<std::string> reportArgs() const {
        return {kevcalc.string(), "--data",  dir.string(), "--lon",   "106.8167", "--lat",
                "-6.1750",        "--class", "SD",         "--place", "Jakarta"};
    }
};

StartFixture* fixtureFor(benchmark::State& state) {
    StartFixture& fixture = StartFixture::instance();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return nullptr;
    }
    return &fixture;
}

// Reports `figure` (the timed work) beside `floor` with their ratio; the iteration time is the
// figure.
void report(benchmark::State& state, double figureMs, double floorMs) {
    const auto n = static_cast<double>(state.iterations());
    state.counters["ms"] = figureMs / n;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["ratio"] = floorMs > 0 ? figureMs / floorMs : 0.0;
}

// Times the process `figure` beside the process `floor`, each once an iteration, the floor first,
// both with `setting` added to their environment.
void timeProcesses(benchmark::State& state, const std::vector<std::string>& floor,
                   const std::vector<std::string>& figure,
                   const std::vector<std::string>& setting = {}) {
    double figureMs = 0;
    double floorMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool floorRan = runProcess(floor, setting);
        const double floorOnce = millisecondsSince(start);
        start = Clock::now();
        const bool figureRan = runProcess(figure, setting);
        const double figureOnce = millisecondsSince(start);
        if (!floorRan || !figureRan) {
            state.SkipWithError(("a process failed: " + (floorRan ? figure : floor)[0]).c_str());
            return;
        }
        floorMs += floorOnce;
        figureMs += figureOnce;
        state.SetIterationTime(figureOnce / 1000);
    }
    report(state, figureMs, floorMs);
}

void BM_WarmStartReport(benchmark::State& state) {
    StartFixture* fixture = fixtureFor(state);
    if (!fixture)
        return;
    const std::vector<std::string> report = fixture->reportArgs();
    const std::vector<std::string> floor = {fixture->touch.string(),
                                            (fixture->dir / kev::kBinaryGridFileName).string()};
    timeProcesses(state, floor, report);
}
BENCHMARK(BM_WarmStartReport)->Unit(benchmark::kMillisecond)->UseManualTime();

// Where the windows start.
enum class Platform { Offscreen, OwnDisplay };

// The benchmark's own display, started when first asked for and ended with the process.
const std::string& ownDisplay() {
    static const bench::OwnDisplay server;
    return server.display();
}

// The window's fresh start beside a bare Qt Widgets window's on `platform`, up to the point
// `until` names ("" for the first exposure, "free" for the event loop answering).
void timeWindowStarts(benchmark::State& state, Platform platform, const char* until) {
    StartFixture* fixture = fixtureFor(state);
    if (!fixture)
        return;
    if (fixture->window.empty() || fixture->bare.empty()) {
        state.SkipWithError("kevstart_window or kevstart_bare was not built (no window)");
        return;
    }
    std::vector<std::string> setting;
    if (platform == Platform::OwnDisplay) {
        if (ownDisplay().empty()) {
            state.SkipWithError("no display: Xvfb could not be started");
            return;
        }
        setting = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + ownDisplay()};
    }
    std::vector<std::string> bare = {fixture->bare.string()};
    std::vector<std::string> window = {fixture->window.string(), fixture->dir.string(), "with"};
    if (*until != '\0') {
        bare.emplace_back(until);
        window.emplace_back(until);
    }
    timeProcesses(state, bare, window, setting);
}

void BM_WindowStartToExposure(benchmark::State& state) {
    timeWindowStarts(state, Platform::Offscreen, "");
}
BENCHMARK(BM_WindowStartToExposure)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WindowStartToEventLoopFree(benchmark::State& state) {
    timeWindowStarts(state, Platform::Offscreen, "free");
}
BENCHMARK(BM_WindowStartToEventLoopFree)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WindowStartToExposureOnDisplay(benchmark::State& state) {
    timeWindowStarts(state, Platform::OwnDisplay, "");
}
BENCHMARK(BM_WindowStartToExposureOnDisplay)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WindowStartToEventLoopFreeOnDisplay(benchmark::State& state) {
    timeWindowStarts(state, Platform::OwnDisplay, "free");
}
BENCHMARK(BM_WindowStartToEventLoopFreeOnDisplay)->Unit(benchmark::kMillisecond)->UseManualTime();

// Every number of both files through std::from_chars once: what any reader of them must do.
double fromCharsPass(const fs::path& dir, std::string& error) {
    double total = 0;
    for (const char* name : {kev::kPgaFileName, kev::kTlFileName}) {
        std::string text;
        if (!kev::readWholeFile(dir / name, text, error))
            return 0;
        const char* next = text.data();
        const char* const end = text.data() + text.size();
        while (next < end) {
            double value = 0;
            const auto [ptr, ec] = std::from_chars(next, end, value);
            if (ec == std::errc() && ptr != next) {
                total += value;
                next = ptr;
            } else {
                ++next;
            }
        }
    }
    return total;
}

void BM_TextLoad(benchmark::State& state) {
    StartFixture* fixture = fixtureFor(state);
    if (!fixture)
        return;
    double figureMs = 0;
    double floorMs = 0;
    for (auto _ : state) {
        std::string error;
        auto start = Clock::now();
        benchmark::DoNotOptimize(fromCharsPass(fixture->dir, error));
        const double floorOnce = millisecondsSince(start);
        start = Clock::now();
        kev::HazardGrid grid;
        kev::IntegritySum pga;
        kev::IntegritySum tl;
        const bool read = kev::readGridText(fixture->dir, grid, pga, tl, error);
        benchmark::DoNotOptimize(grid.values().data());
        const double figureOnce = millisecondsSince(start);
        if (!error.empty() || !read) {
            state.SkipWithError(error.c_str());
            return;
        }
        floorMs += floorOnce;
        figureMs += figureOnce;
        state.SetIterationTime(figureOnce / 1000);
    }
    report(state, figureMs, floorMs);
}
BENCHMARK(BM_TextLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
