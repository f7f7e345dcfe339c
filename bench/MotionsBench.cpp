// Speed of the ground-motion work beside its floors:
// - one component of 10,000 steps at 200 periods, beside the same recurrence alone in a bare
//   loop on one core (coefficients made before the clock starts, no peak kept; goal: within 2x);
// - RotD50/RotD100 of a pair at the same periods (180 angles), beside that floor twice over
//   (goal: within 3x);
// - a suite of 11 pairs from reading its AT2 files to writing the scaled records, over all
//   cores beside one core, with the peak memory the run adds to the process (which stays that
//   of a few records, not of the suite).

#include "data/FileIO.h"
#include "data/Routines.h"
#include "motions/ResponseSpectrum.h"
#include "motions/RotD.h"
#include "motions/Suite.h"
#include "motions/SuiteRun.h"
#include "motions/SyntheticRecords.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kSteps = 10000;
constexpr double kDt = 0.01;
constexpr int kPeriodCount = 200;

// 200 periods spaced evenly in their logarithm from 0.01 to 10 s.
std::vector<double> benchPeriods() {
    std::vector<double> periods;
    for (int i = 0; i < kPeriodCount; ++i)
        periods.push_back(0.01 * std::pow(1000.0, i / (kPeriodCount - 1.0)));
    return periods;
}

std::vector<double> benchRecord(std::uint64_t seed) {
    kev::NoiseMotion motion;
    motion.seed = seed;
    motion.dt = kDt;
    motion.n = kSteps;
    return kev::filteredNoise(motion);
}

// The floor: the recurrence of every period over the record, its coefficients given, nothing
// else done with the state.
double bareRecurrence(const std::vector<double>& a, const std::vector<kev::OscillatorStep>& steps) {
    double sink = 0.0;
    for (const kev::OscillatorStep& k : steps) {
        double u = 0.0;
        double v = 0.0;
        for (std::size_t i = 1; i < a.size(); ++i) {
            const double un = k.a11 * u + k.a12 * v + k.b11 * a[i - 1] + k.b12 * a[i];
            const double vn = k.a21 * u + k.a22 * v + k.b21 * a[i - 1] + k.b22 * a[i];
            u = un;
            v = vn;
        }
        sink += u;
    }
    return sink;
}

double ms(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double floorMs(const std::vector<double>& a, const std::vector<double>& periods) {
    std::vector<kev::OscillatorStep> steps;
    for (const double period : periods)
        steps.push_back(kev::oscillatorStep(period, kev::kDefaultDamping, kDt));
    const auto start = Clock::now();
    benchmark::DoNotOptimize(bareRecurrence(a, steps));
    return ms(start);
}

void BM_ComponentSpectrum(benchmark::State& state) {
    const std::vector<double> a = benchRecord(1);
    const std::vector<double> periods = benchPeriods();
    double spectrumMs = 0.0;
    double bareMs = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        const std::vector<double> sa = kev::pseudoSpectrum(a, kDt, periods);
        const double once = ms(start);
        benchmark::DoNotOptimize(sa.data());
        spectrumMs += once;
        bareMs += floorMs(a, periods);
        state.SetIterationTime(once / 1000);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = bareMs / n;
    state.counters["ratio"] = spectrumMs / bareMs;
    state.SetLabel("floor: the bare recurrence at 200 periods; goal 2");
}
BENCHMARK(BM_ComponentSpectrum)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PairRotD(benchmark::State& state) {
    const std::vector<double> a1 = benchRecord(2);
    const std::vector<double> a2 = benchRecord(3);
    const std::vector<double> periods = benchPeriods();
    double rotdMs = 0.0;
    double bareMs = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        const auto values = kev::rotD(a1, a2, kDt, periods);
        const double once = ms(start);
        benchmark::DoNotOptimize(values.data());
        rotdMs += once;
        bareMs += floorMs(a1, periods) + floorMs(a2, periods);
        state.SetIterationTime(once / 1000);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = bareMs / n;
    state.counters["ratio"] = rotdMs / bareMs;
    state.SetLabel("floor: the bare recurrence of both components; goal 3");
}
BENCHMARK(BM_PairRotD)->Unit(benchmark::kMillisecond)->UseManualTime();

// The example suite in a temporary folder, written once for the process.
class SuiteFixture {
public:
    static SuiteFixture& instance() {
        static SuiteFixture fixture;
        return fixture;
    }
    ~SuiteFixture() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
    fs::path out;
    kev::Suite suite;
    kev::ScalingGrid grid;
    std::string error;

private:
    SuiteFixture() {
        char name[] = "/tmp/kevmotions-bench-XXXXXX";
        if (!::mkdtemp(name)) {
            error = "no temporary folder";
            return;
        }
        folder = name;
        out = folder / "scaled";
        fs::create_directory(out);
        kev::ExampleSuite example;
        example.n = kSteps;
        example.dt = kDt;
        fs::path file;
        std::string text;
        if (!kev::writeExampleSuite(example, folder, file, error) ||
            !kev::readWholeFile(file, text, error))
            return;
        const kev::SuiteRead read = kev::readSuiteCsv(text, folder);
        if (!read.ok()) {
            error = kev::suiteErrorText(*read.error);
            return;
        }
        suite = read.suite;
        // A target of the MCER's shape, 0 to 10 s, sampled at the benchmark's 200 periods.
        std::vector<kev::SpectrumPoint> target = {{0.0, 0.4}};
        for (const double t : benchPeriods())
            target.push_back({t, t < 0.6 ? 1.0 : 0.6 / t});
        const kev::ScalingGridRead made = kev::scalingGrid(target, kev::rangeFromPeriod(1.2));
        if (!made.ok())
            error = made.error;
        grid = made.grid;
    }
};

// The process's peak resident memory since the last reset, kB.
long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return static_cast<long>(kev::stof(kev::trimControls(line.substr(6, line.size() - 9))));
    return 0;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return static_cast<long>(kev::stof(kev::trimControls(line.substr(6, line.size() - 9))));
    return 0;
}

// The peak from here on: /proc/self/clear_refs takes "5" to reset it.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double runAndWrite(SuiteFixture& fixture, int threads, std::string& error) {
    kev::SuiteRunOptions options;
    options.threads = threads;
    const auto start = Clock::now();
    const kev::SuiteRunResult run = kev::runSuite(fixture.suite, fixture.grid, options);
    if (run.status != kev::SuiteRunStatus::Done) {
        error = run.error ? run.error->message : "the suite was not run";
        return 0.0;
    }
    const kev::SuiteWriteResult written =
        kev::writeScaledRecords(fixture.suite, run, fixture.out, kev::RecordFormat::At2, options);
    if (written.status != kev::SuiteRunStatus::Done) {
        error = written.error ? written.error->message : "the records were not written";
        return 0.0;
    }
    return ms(start);
}

void BM_SuiteAllCores(benchmark::State& state) {
    SuiteFixture& fixture = SuiteFixture::instance();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    double allMs = 0.0;
    double oneMs = 0.0;
    long allKb = 0;
    long oneKb = 0;
    for (auto _ : state) {
        std::string error;
        long before = residentKb();
        resetPeak();
        const double once = runAndWrite(fixture, 0, error);
        allKb = std::max(allKb, peakKb() - before);
        before = residentKb();
        resetPeak();
        const double single = runAndWrite(fixture, 1, error);
        oneKb = std::max(oneKb, peakKb() - before);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        allMs += once;
        oneMs += single;
        state.SetIterationTime(once / 1000);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["one_core_ms"] = oneMs / n;
    state.counters["speed_up"] = oneMs / allMs;
    state.counters["workers"] =
        std::min(11.0, static_cast<double>(::sysconf(_SC_NPROCESSORS_ONLN)));
    // The memory the run adds at its peak, on all cores and on one; beside it one pair's samples
    // (2 x 10,000 doubles): a worker holds a pair's file texts, samples and responses at a time.
    state.counters["peak_kB"] = static_cast<double>(allKb);
    state.counters["peak_one_core_kB"] = static_cast<double>(oneKb);
    state.counters["pair_kB"] = 2.0 * kSteps * sizeof(double) / 1024.0;
    state.SetLabel("11 pairs of 10,000 steps, AT2 in and out, at 200 periods");
}
BENCHMARK(BM_SuiteAllCores)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
