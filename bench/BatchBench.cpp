// Speed of the batch ("kevcalc --csv"), every class of every site, each figure beside its floor:
//
// - in process: 1e5 sites read, computed and formatted into an output that takes everything,
//   on one thread and on as many as the batch takes by itself, beside the same bytes made on as
//   many threads from values computed beforehand, with the batch's own number writer, 64 KiB at
//   a time;
// - the semicolon dialect in process beside its peer, the comma dialect, on the same threads;
// - end to end: 1e6 sites through kevcalcMain with --output FILE, with --threads 1 and 2, beside
//   copying the output file as cp does (std::filesystem::copy_file: the kernel copies). The
//   program flushes its output file to the disk before putting it in place, so a second floor
//   is that copy flushed too. Each repetition times the batch and then its floors, a pair under
//   the same load; the medians of the repetitions are the figures.
//
// A full-size synthetic grid and the site files are written into a fresh temporary folder, which
// is removed when the process ends. "ratio" is the time of the batch over the time of its floor
// (end to end: "ratio" over the copy, "ratio synced" over the copy flushed to the disk).

#include "SyntheticGrid.h"
#include "cli/BatchRun.h"
#include "cli/Kevcalc.h"
#include "data/CsvFields.h"
#include "data/FileIO.h"
#include "data/Format.h"
#include "data/GridLoader.h"
#include "data/HazardGrid.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "results/CalculationRun.h"
#include "results/Report.h"
#include "seismic/DesignSpectrum.h"
#include "seismic/Interpolation.h"
#include "seismic/SiteClass.h"
#include "seismic/SiteCoefficients.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kInProcessSites = 100'000;
constexpr std::size_t kEndToEndSites = 1'000'000;
constexpr std::size_t kBlock = std::size_t{1} << 20;

// An output that takes every byte and keeps none.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Sites "lon,lat" spread at random over the grid, a fixed seed, four decimals.
bool writeSites(const fs::path& path, std::size_t count, std::string& error) {
    std::mt19937_64 random(20190101);
    std::uniform_real_distribution<double> lon(94.05, 141.95);
    std::uniform_real_distribution<double> lat(-11.95, 7.95);
    std::string text;
    char line[64];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%.4f,%.4f\n", lon(random), lat(random));
        text += line;
    }
    return kev::writeOutputFile(path, text, error) == kev::WriteStatus::Written;
}

class Fixture {
public:
    static Fixture& instance() {
        static Fixture fixture;
        return fixture;
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    ~Fixture() {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }

    fs::path root;
    fs::path smallSites;
    fs::path largeSites;
    kev::GridProof sums;
    kev::HazardGrid grid;
    std::string error;

private:
    Fixture() {
        std::error_code ec;
        std::random_device entropy;
        char name[64];
        std::snprintf(name, sizeof name, "kevbatch-bench-%ld-%08x", static_cast<long>(::getpid()),
                      static_cast<unsigned>(entropy()));
        root = fs::temp_directory_path(ec) / name;
        if (ec || !fs::create_directory(root, ec)) {
            error = "cannot create a temporary folder";
            root.clear();
            return;
        }
        smallSites = root / "sites-small.csv";
        largeSites = root / "sites-large.csv";
        if (std::uintmax_t textBytes = 0; !kev::bench::writeSyntheticGrid(root, textBytes, error) ||
                                          !kev::measureGridProof(root, sums, error) ||
                                          !writeSites(smallSites, kInProcessSites, error) ||
                                          !writeSites(largeSites, kEndToEndSites, error))
            return;
        kev::GridLoadResult loaded = kev::loadHazardGrid(root, sums);
        if (loaded.status != kev::GridLoadStatus::Loaded)
            error = "grid not loaded: " + loaded.message;
        grid = std::move(loaded.grid);
    }
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

kev::BatchOutcome runBatchOn(const Fixture& fixture, std::ostream& out, unsigned threads,
                             kev::CsvDialect dialect = kev::CsvDialect::Comma) {
    File file(std::fopen(fixture.smallSites.c_str(), "rb"), &std::fclose);
    if (!file)
        return {0, true, false};
    kev::LineReader input(file.get());
    std::ostringstream err;
    const kev::HazardGrid* grid = &fixture.grid;
    return kev::runBatch([grid] { return grid; }, input, "sites", kev::kAllClasses, out, err,
                         std::nullopt, kev::shippedGridIdentity(), dialect, {}, threads);
}

// The values of one site, computed beforehand.
struct SiteValues {
    double lon = 0.0;
    double lat = 0.0;
    kev::SiteHazard hazard;
    std::array<double, kev::kClassCount> FPGA{};
    std::array<kev::DesignValues, kev::kClassCount> values{};
};

// The floor: the batch's bytes from values already computed, every number made once with the
// batch's own writer (kev::writeShortest), on as many threads as the batch has, each thread
// making the rows of one contiguous share of the sites. write() puts them out in order (to check
// them against the batch's); discard() makes them 64 KiB at a time into a buffer of the thread's
// own that an output taking everything takes, the least work that makes the bytes.
class FloorWriter {
public:
    FloorWriter(const std::vector<SiteValues>& sites, unsigned threads)
        : sites_(sites), data_(kev::csvField(kev::dataSourceName())),
          buffers_(std::max(threads, 1U)) {}

    void write(std::ostream& out) {
        onEveryShare([this](std::size_t share, std::size_t first, std::size_t last) {
            Share& rows = buffers_[share];
            if (rows.bytes.size() < (last - first) * kSiteRoom)
                rows.bytes.resize((last - first) * kSiteRoom);
            char* at = rows.bytes.data();
            for (std::size_t i = first; i < last; ++i)
                at = site(at, static_cast<std::int64_t>(i + 1), sites_[i]);
            rows.used = static_cast<std::size_t>(at - rows.bytes.data());
        });
        out.write(kev::kBatchColumns.data(),
                  static_cast<std::streamsize>(kev::kBatchColumns.size()));
        out.put('\n');
        for (const Share& share : buffers_)
            out.write(share.bytes.data(), static_cast<std::streamsize>(share.used));
    }

    void discard() {
        onEveryShare([this](std::size_t share, std::size_t first, std::size_t last) {
            std::vector<char>& block = buffers_[share].block;
            block.resize(kFloorBlock + kSiteRoom);
            char* at = block.data();
            for (std::size_t i = first; i < last; ++i) {
                at = site(at, static_cast<std::int64_t>(i + 1), sites_[i]);
                if (at >= block.data() + kFloorBlock || i + 1 == last) {
                    benchmark::DoNotOptimize(block.data());
                    benchmark::ClobberMemory();
                    at = block.data();
                }
            }
        });
    }

private:
    static constexpr std::size_t kSiteRoom = 2048; // five rows of at most 400 bytes
    // discard()'s block, small enough to stay in a core's cache with the sites it reads.
    static constexpr std::size_t kFloorBlock = std::size_t{64} << 10;

    // Runs make(share, first site, end of its sites) for every share, each on a thread.
    template <typename Make> void onEveryShare(const Make& make) {
        const std::size_t shares = buffers_.size();
        const std::size_t per = (sites_.size() + shares - 1) / shares;
        const auto range = [&](std::size_t share) {
            const std::size_t first = std::min(share * per, sites_.size());
            make(share, first, std::min(first + per, sites_.size()));
        };
        std::vector<std::thread> workers;
        for (std::size_t t = 1; t < shares; ++t)
            workers.emplace_back(range, t);
        range(0);
        for (std::thread& worker : workers)
            worker.join();
    }

    // A thread's rows: room for all of them, and the bytes written.
    struct Share {
        std::vector<char> bytes;
        std::size_t used = 0;
        std::vector<char> block; // discard()'s MiB, kept from one call to the next
    };

    char* site(char* at, std::int64_t line, const SiteValues& site) const {
        char prefix[128];
        char* p = std::to_chars(prefix, prefix + sizeof prefix, line).ptr;
        *p++ = ',';
        *p++ = ',';
        p = number(p, site.lon);
        p = number(p, site.lat);
        const kev::SiteHazard& s = site.hazard;
        char hazard[160];
        char* h = hazard;
        for (const double value : {s.PGA, s.Ss, s.S1, s.CRs, s.CR1, s.TL})
            h = number(h, value);
        for (int i = kev::kClassSA; i <= kev::kClassSE; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            const kev::DesignValues& r = site.values[k];
            const double FPGA = site.FPGA[k];
            at = copy(at, std::string_view(prefix, static_cast<std::size_t>(p - prefix)));
            at = copy(at, kev::siteClass(i).code);
            *at++ = ',';
            at = copy(at, std::string_view(hazard, static_cast<std::size_t>(h - hazard)));
            for (const double value :
                 {FPGA, FPGA * s.PGA, r.Fa, r.Fv, r.Sms, r.Sm1, r.Sds, r.Sd1, r.T0, r.Ts})
                at = number(at, value);
            at = copy(at, data_);
            *at++ = ',';
            *at++ = '\n';
        }
        return at;
    }

    static char* copy(char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }
    static char* number(char* at, double value) {
        at = kev::writeShortest(at, value);
        *at = ',';
        return at + 1;
    }

    const std::vector<SiteValues>& sites_;
    std::string data_;
    std::vector<Share> buffers_;
};

std::vector<SiteValues> computeSites(const Fixture& fixture, std::string& error) {
    std::vector<SiteValues> sites;
    File file(std::fopen(fixture.smallSites.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "sites not readable";
        return sites;
    }
    kev::LineReader input(file.get());
    while (input.next() == kev::LineReader::Status::Line) {
        const std::string_view text = input.text();
        const std::size_t comma = text.find(',');
        SiteValues& site = sites.emplace_back();
        site.lon = kev::readCoordinate(text.substr(0, comma)).value_or(0.0);
        site.lat = kev::readCoordinate(text.substr(comma + 1)).value_or(0.0);
        const auto hazard =
            kev::interpolateSite(fixture.grid, site.lon * 10, site.lat * 10, site.lat);
        if (!hazard) {
            error = "a site was refused";
            return sites;
        }
        site.hazard = *hazard;
        for (int i = kev::kClassSA; i <= kev::kClassSE; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            site.FPGA[k] = kev::computeFPGA(i, hazard->PGA);
            site.values[k] = kev::computeDesignValues(i, hazard->Ss, hazard->S1);
        }
    }
    return sites;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The figures of a run beside its floor, as counters.
void report(benchmark::State& state, double rows, double seconds, double floorSeconds) {
    state.counters["rows/s"] = rows / seconds;
    state.counters["floor rows/s"] = rows / floorSeconds;
    state.counters["ratio"] = seconds / floorSeconds;
}

void BM_BatchInProcess(benchmark::State& state) {
    Fixture& fixture = Fixture::instance();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    std::string error;
    const std::vector<SiteValues> sites = computeSites(fixture, error);
    if (!error.empty() || sites.size() != kInProcessSites) {
        state.SkipWithError(("sites not computed: " + error).c_str());
        return;
    }
    const auto threads = static_cast<unsigned>(state.range(0));
    FloorWriter floor(sites, threads);
    {
        std::ostringstream batchBytes;
        std::ostringstream floorBytes;
        runBatchOn(fixture, batchBytes, threads);
        floor.write(floorBytes);
        if (batchBytes.str() != floorBytes.str()) {
            state.SkipWithError("the floor does not make the bytes of the batch");
            return;
        }
    }
    NullBuffer nothing;
    std::ostream out(&nothing);
    double seconds = 0.0;
    double floorSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const kev::BatchOutcome outcome = runBatchOn(fixture, out, threads);
        const double batch = secondsSince(start);
        if (outcome.badRows != 0 || outcome.inputFailed || outcome.outputFailed) {
            state.SkipWithError("the batch failed");
            return;
        }
        const auto floorStart = Clock::now();
        floor.discard();
        floorSeconds += secondsSince(floorStart);
        seconds += batch;
        state.SetIterationTime(batch);
    }
    const double rows = static_cast<double>(state.iterations()) * kInProcessSites * 5;
    report(state, rows, seconds, floorSeconds);
    state.counters["threads"] = threads;
    state.SetLabel("floor: the same bytes from values computed beforehand, on as many threads");
}
// The batch on one thread and on as many as it takes by itself, each beside a floor on as many.
BENCHMARK(BM_BatchInProcess)
    ->Arg(1)
    ->Arg(static_cast<std::int64_t>(kev::batchThreads(0)))
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The semicolon dialect (';' between the fields, decimal commas) beside its peer, the comma
// dialect, on the same sites and threads; each repetition runs both, a pair under the same load.
// "ratio" is the semicolon dialect's time over the comma dialect's.
void BM_BatchSemicolonDialect(benchmark::State& state) {
    Fixture& fixture = Fixture::instance();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    const auto threads = static_cast<unsigned>(state.range(0));
    NullBuffer nothing;
    std::ostream out(&nothing);
    double seconds = 0.0;
    double commaSeconds = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        const kev::BatchOutcome semicolon =
            runBatchOn(fixture, out, threads, kev::CsvDialect::Semicolon);
        const double once = secondsSince(start);
        start = Clock::now();
        const kev::BatchOutcome comma = runBatchOn(fixture, out, threads);
        commaSeconds += secondsSince(start);
        if (semicolon.badRows != 0 || semicolon.inputFailed || semicolon.outputFailed ||
            comma.badRows != 0 || comma.inputFailed || comma.outputFailed) {
            state.SkipWithError("the batch failed");
            return;
        }
        seconds += once;
        state.SetIterationTime(once);
    }
    const double rows = static_cast<double>(state.iterations()) * kInProcessSites * 5;
    state.counters["rows/s"] = rows / seconds;
    state.counters["comma rows/s"] = rows / commaSeconds;
    state.counters["ratio"] = seconds / commaSeconds;
    state.counters["threads"] = threads;
    state.SetLabel("peer: the comma dialect, the same sites and threads");
}
BENCHMARK(BM_BatchSemicolonDialect)
    ->Arg(1)
    ->Arg(static_cast<std::int64_t>(kev::batchThreads(0)))
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Copies `from` to `to` as cp does, and flushes the copy to the disk; the seconds of each step.
// False on an error.
bool copyFile(const fs::path& from, const fs::path& to, double& copySeconds, double& syncSeconds) {
    const auto start = Clock::now();
    std::error_code error;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, error))
        return false;
    copySeconds = secondsSince(start);
    const auto syncStart = Clock::now();
    const int fd = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    syncSeconds = secondsSince(syncStart);
    return synced;
}

// 1e6 sites, every class, into a file with --output, on state.range(0) worker threads.
void BM_BatchEndToEnd(benchmark::State& state) {
    Fixture& fixture = Fixture::instance();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    const fs::path output = fixture.root / "results.csv";
    const fs::path copy = fixture.root / "copy.csv";
    const std::vector<std::string> args = {"--data",    fixture.root.string(),
                                           "--csv",     fixture.largeSites.string(),
                                           "--class",   "all",
                                           "--output",  output.string(),
                                           "--threads", std::to_string(state.range(0))};
    double seconds = 0.0;
    double copySeconds = 0.0;
    double syncedSeconds = 0.0;
    for (auto _ : state) {
        // New files each time, as a user's run writes them: emptying the last run's file would
        // first wait for the part of it that is still being written out to the disk.
        std::error_code removeError;
        fs::remove(output, removeError);
        fs::remove(copy, removeError);
        const auto start = Clock::now();
        std::ostringstream out;
        std::ostringstream err;
        const int code = kev::kevcalcMain(args, out, err, fixture.sums);
        const double run = secondsSince(start);
        if (code != kev::kExitSuccess) {
            state.SkipWithError(("kevcalc failed: " + err.str()).c_str());
            return;
        }
        double copied = 0.0;
        double synced = 0.0;
        if (!copyFile(output, copy, copied, synced)) {
            state.SkipWithError("the output could not be copied");
            return;
        }
        copySeconds += copied;
        syncedSeconds += copied + synced;
        seconds += run;
        state.SetIterationTime(run);
    }
    std::error_code ec;
    state.counters["MiB"] = static_cast<double>(fs::file_size(output, ec)) / kBlock;
    fs::remove(output, ec);
    fs::remove(copy, ec);
    const double rows = static_cast<double>(state.iterations()) * kEndToEndSites * 5;
    report(state, rows, seconds, copySeconds);
    state.counters["ratio synced"] = seconds / syncedSeconds;
}
BENCHMARK(BM_BatchEndToEnd)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
