// Spectral matching beside its floor. One component of 10,000 steps matched over 100 periods to
// ±10 %: its time beside the time of one response spectrum of the same record at the same periods
// times the iterations the match took, the least any method that checks its spectrum every
// iteration must spend ("ratio" is the match over that floor). And a suite of 11 pairs matched by
// RotD100 over all cores, beside the same on one core.
#include "data/FileIO.h"
#include "motions/SpectralMatching.h"
#include "motions/SyntheticRecords.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kev {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<double> rangePeriods(int count) {
    std::vector<double> periods(count);
    for (int i = 0; i < count; ++i)
        periods[i] = 0.2 * std::pow(10.0, static_cast<double>(i) / (count - 1));
    return periods;
}

// A target of the shape of a design spectrum: a plateau of 0.9 g to 0.6 s, then 0.54 / T.
double designShape(double period) {
    return period < 0.6 ? 0.9 : 0.54 / period;
}

void MatchOneComponent(benchmark::State& state) {
    NoiseMotion motion;
    motion.n = 10000;
    motion.seed = 17;
    std::vector<double> a = filteredNoise(motion);
    removeBaseline(a, motion.dt);
    const std::vector<double> periods = rangePeriods(100);
    std::vector<double> target(periods.size());
    for (std::size_t i = 0; i < periods.size(); ++i)
        target[i] = designShape(periods[i]);
    double matchSeconds = 0.0, spectrumSeconds = 0.0;
    int iterations = 0;
    bool matched = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const MatchResult r = matchComponent(a, motion.dt, periods, target);
        const double once = std::chrono::duration<double>(Clock::now() - start).count();
        matchSeconds += once;
        iterations = r.iterations;
        matched = matched && r.status == MatchStatus::Matched;
        const Clock::time_point floorStart = Clock::now();
        benchmark::DoNotOptimize(pseudoSpectrum(a, motion.dt, periods));
        spectrumSeconds += std::chrono::duration<double>(Clock::now() - floorStart).count();
        state.SetIterationTime(once);
    }
    if (!matched)
        state.SkipWithError("the record was not matched");
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double floor = spectrumSeconds / n * iterations;
    state.counters["match_s"] = matchSeconds / n;
    state.counters["spectrum_s"] = spectrumSeconds / n;
    state.counters["iterations"] = iterations;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0.0 ? matchSeconds / n / floor : 0.0;
    state.SetLabel("floor: one spectrum of the record x the iterations");
}
BENCHMARK(MatchOneComponent)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The example suite of 11 pairs of 4,000 steps, written once into a scratch folder.
struct SuiteFiles {
    std::filesystem::path folder;
    Suite suite;
    ScalingGrid grid;
    bool ok = false;

    SuiteFiles() {
        folder = std::filesystem::temp_directory_path() /
                 ("kevmatch_bench_" + std::to_string(static_cast<long long>(::getpid())));
        std::filesystem::create_directories(folder);
        std::filesystem::path suiteFile;
        std::string error;
        if (!writeExampleSuite(ExampleSuite{}, folder, suiteFile, error))
            return;
        std::string text;
        if (!readWholeFile(suiteFile, text, error))
            return;
        SuiteRead read = readSuiteCsv(text, folder);
        if (!read.ok())
            return;
        suite = std::move(read.suite);
        std::vector<SpectrumPoint> curve;
        for (int i = 0; i <= 80; ++i) {
            const double t = 0.05 * i;
            curve.push_back({t, designShape(t)});
        }
        ScalingGridRead g = scalingGrid(curve, rangeFromPeriod(1.0));
        grid = std::move(g.grid);
        ok = g.ok();
    }
    ~SuiteFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

SuiteFiles& suiteFiles() {
    static SuiteFiles files;
    return files;
}

void MatchSuite(benchmark::State& state) {
    SuiteFiles& files = suiteFiles();
    if (!files.ok) {
        state.SkipWithError("the example suite could not be written");
        return;
    }
    SuiteMatchOptions options;
    options.threads = static_cast<int>(state.range(0));
    int matched = 0;
    for (auto _ : state) {
        const SuiteMatch m = matchSuite(files.suite, files.grid, options);
        matched = m.matchedCount;
        benchmark::DoNotOptimize(m.minRatio);
    }
    state.counters["pairs"] = static_cast<double>(files.suite.entries.size());
    state.counters["matched"] = matched;
    state.SetLabel(options.threads == 0 ? "all cores" : "one core");
}
BENCHMARK(MatchSuite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace kev

BENCHMARK_MAIN();
