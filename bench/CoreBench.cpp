// Speed of the core on a full-size grid: loading it (binary and text), the text files' integrity
// sums in portable extended arithmetic beside long double, the line tokenizer, one
// complete run with its report, and the site-class throughput of batch work.
//
// No grid ships with the sources, so the first benchmark to need one writes a full-size synthetic
// grid (smooth, deterministic values on every node of 94.0..142.0 E, 12.0 S..8.0 N) into a fresh
// temporary folder, measures its integrity sums and loads it once from text to obtain the binary
// file. The folder is removed when the process ends.

#include "SyntheticGrid.h"
#include "data/ExtendedReal.h"
#include "data/FileIO.h"
#include "data/GridLoader.h"
#include "data/HazardGrid.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "results/CalculationRun.h"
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
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A site the batch benchmark computes, in the units interpolateSite takes.
struct Site {
    double xx = 0.0; // longitude, tenths of a degree
    double yy = 0.0; // latitude, tenths of a degree
    double Lintang = 0.0;
};

// The generated data, shared by all benchmarks of the process.
class GridFixture {
public:
    static GridFixture& instance() {
        static GridFixture fixture;
        return fixture;
    }

    GridFixture(const GridFixture&) = delete;
    GridFixture& operator=(const GridFixture&) = delete;

    ~GridFixture() {
        if (!root.empty()) {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    }

    bool ok() const { return error.empty(); }

    fs::path root;
    fs::path textDir;   // the two text files only
    fs::path binaryDir; // "TABVAL.BIN" only
    kev::GridProof sums;
    kev::HazardGrid grid;
    std::uintmax_t textBytes = 0;
    std::vector<Site> sites;
    std::string error;

private:
    GridFixture() {
        if (!createFolders() || !kev::bench::writeSyntheticGrid(textDir, textBytes, error) ||
            !prepareBinary())
            return;
        chooseSites();
    }

    bool createFolders() {
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        if (ec) {
            error = "no temporary folder: " + ec.message();
            return false;
        }
        std::random_device entropy;
        for (int attempt = 0; attempt < 16; ++attempt) {
            char name[64];
            std::snprintf(name, sizeof name, "kevcore-bench-%ld-%08x",
                          static_cast<long>(::getpid()), static_cast<unsigned>(entropy()));
            const fs::path candidate = temp / name;
            if (fs::create_directory(candidate, ec)) {
                root = candidate;
                break;
            }
        }
        if (root.empty()) {
            error = "cannot create a temporary folder in " + temp.string();
            return false;
        }
        textDir = root / "text";
        binaryDir = root / "binary";
        if (!fs::create_directory(textDir, ec) || !fs::create_directory(binaryDir, ec)) {
            error = "cannot create the data folders in " + root.string();
            return false;
        }
        return true;
    }

    // Measures the sums, loads the text files once (which writes "TABVAL.BIN") and moves the
    // binary file into its own folder, checking that it loads back to the same grid.
    bool prepareBinary() {
        if (!kev::measureGridProof(textDir, sums, error))
            return false;
        kev::GridLoadResult text = kev::loadHazardGrid(textDir, sums);
        if (text.status != kev::GridLoadStatus::Loaded || text.fromBinary) {
            error = "text load failed: " + text.message;
            return false;
        }
        if (!text.binaryWriteError.empty()) {
            error = "binary grid not written: " + text.binaryWriteError;
            return false;
        }
        std::error_code ec;
        fs::rename(textDir / kev::kBinaryGridFileName, binaryDir / kev::kBinaryGridFileName, ec);
        if (ec) {
            error = "cannot move the binary grid: " + ec.message();
            return false;
        }
        const auto size = fs::file_size(binaryDir / kev::kBinaryGridFileName, ec);
        if (ec || size != kev::kBinaryGridBytes) {
            error = "binary grid has the wrong size";
            return false;
        }
        kev::GridLoadResult binary = kev::loadHazardGrid(binaryDir, sums);
        if (binary.status != kev::GridLoadStatus::Loaded || !binary.fromBinary) {
            error = "binary load failed: " + binary.message;
            return false;
        }
        if (!(binary.grid == text.grid)) {
            error = "binary grid differs from the text grid";
            return false;
        }
        grid = std::move(text.grid);
        return true;
    }

    // Sites spread evenly at random over the grid, kept clear of its edges; a fixed seed keeps
    // every run on the same sites.
    void chooseSites() {
        constexpr std::size_t kSiteCount = 4096;
        std::mt19937_64 random(20190101);
        std::uniform_real_distribution<double> lonDegrees(94.05, 141.95);
        std::uniform_real_distribution<double> latDegrees(-11.95, 7.95);
        sites.reserve(kSiteCount);
        while (sites.size() < kSiteCount) {
            const double lon = lonDegrees(random);
            const double lat = latDegrees(random);
            const Site site{lon * 10, lat * 10, lat};
            if (!kev::interpolateSite(grid, site.xx, site.yy, site.Lintang)) {
                error = "a site inside the grid was refused by interpolateSite";
                return;
            }
            sites.push_back(site);
        }
    }
};

// The fixture, or nothing after the benchmark has been marked as failed.
GridFixture* fixtureFor(benchmark::State& state) {
    GridFixture& fixture = GridFixture::instance();
    if (!fixture.ok()) {
        state.SkipWithError(fixture.error.c_str());
        return nullptr;
    }
    return &fixture;
}

// A warm start: the grid read from "TABVAL.BIN" and its sum checked.
void BM_LoadBinaryGrid(benchmark::State& state) {
    GridFixture* fixture = fixtureFor(state);
    if (!fixture)
        return;
    for (auto _ : state) {
        kev::GridLoadResult result = kev::loadHazardGrid(fixture->binaryDir, fixture->sums);
        if (result.status != kev::GridLoadStatus::Loaded || !result.fromBinary) {
            state.SkipWithError(("binary load failed: " + result.message).c_str());
            break;
        }
        benchmark::DoNotOptimize(result.grid.values().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kev::kBinaryGridBytes));
}
BENCHMARK(BM_LoadBinaryGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a first start: both text files read whole and every number of theirs read with
// std::from_chars, nothing checked, summed or kept; NaN when a file cannot be read.
double fromCharsPass(const fs::path& textDir) {
    double total = 0.0;
    for (const char* name : {kev::kPgaFileName, kev::kTlFileName}) {
        std::string text;
        std::string error;
        if (!kev::readWholeFile(textDir / name, text, error))
            return std::numeric_limits<double>::quiet_NaN();
        const char* at = text.data();
        const char* const end = at + text.size();
        at = std::find(at, end, '\n'); // the header
        while (at != end) {
            ++at; // past ',' or the line end
            while (at != end && (*at == '\r' || *at == '\n'))
                ++at;
            double value = 0.0;
            const std::from_chars_result read = std::from_chars(at, end, value);
            if (read.ec == std::errc())
                total += value;
            at = read.ptr;
            while (at != end && *at != ',' && *at != '\n')
                ++at;
        }
    }
    return total;
}

// The first start: both text files parsed, their sums checked, the values' SHA-256 taken and
// "TABVAL.BIN" written. Its floor, measured in turn with it, is a bare std::from_chars pass over
// both files (fromCharsPass); "ratio" is the start over that floor.
void BM_LoadTextGrid(benchmark::State& state) {
    GridFixture* fixture = fixtureFor(state);
    if (!fixture)
        return;
    using Clock = std::chrono::steady_clock;
    const fs::path binaryPath = fixture->textDir / kev::kBinaryGridFileName;
    double loadMs = 0.0;
    double floorMs = 0.0;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(binaryPath, ec);
        auto start = Clock::now();
        kev::GridLoadResult result = kev::loadHazardGrid(fixture->textDir, fixture->sums);
        const double once = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (result.status != kev::GridLoadStatus::Loaded || result.fromBinary ||
            !result.binaryWriteError.empty()) {
            state.SkipWithError(
                ("text load failed: " + result.message + result.binaryWriteError).c_str());
            break;
        }
        benchmark::DoNotOptimize(result.grid.values().data());
        benchmark::ClobberMemory();
        start = Clock::now();
        const double total = fromCharsPass(fixture->textDir);
        floorMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (std::isnan(total)) {
            state.SkipWithError("the floor cannot read the text files");
            break;
        }
        benchmark::DoNotOptimize(total);
        loadMs += once;
        state.SetIterationTime(once / 1000);
    }
    std::error_code ec;
    fs::remove(binaryPath, ec);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fixture->textBytes));
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["floor_ms"] = floorMs / n;
    state.counters["ratio"] = floorMs > 0 ? loadMs / floorMs : 0.0;
    state.SetLabel("floor: a bare from_chars pass over both text files");
}
BENCHMARK(BM_LoadTextGrid)->Unit(benchmark::kMillisecond)->UseManualTime();

// The lines of both text files as their sums take them: the coordinates and the five values of a
// PGA line (the sums leave the coordinates out), the coordinates and TL of a TL line.
struct SummedLines {
    std::vector<std::array<double, 7>> pga;
    std::vector<std::array<double, 3>> tl;
};

SummedLines summedLines(const kev::HazardGrid& grid) {
    SummedLines lines;
    for (int lon = kev::HazardGrid::kLonFirst; lon <= kev::HazardGrid::kLonLast; ++lon)
        for (int lat = kev::HazardGrid::kLatFirst; lat <= kev::HazardGrid::kLatLast; ++lat) {
            const double x = lon / 10.0;
            const double y = lat / 10.0;
            lines.pga.push_back({x, y, grid.at(lon, lat, kev::SlotPGA),
                                 grid.at(lon, lat, kev::SlotSs), grid.at(lon, lat, kev::SlotS1),
                                 grid.at(lon, lat, kev::SlotCRs), grid.at(lon, lat, kev::SlotCR1)});
            lines.tl.push_back({x, y, grid.at(lon, lat, kev::SlotTL)});
        }
    return lines;
}

// What the loader does with a line's numbers besides reading them: the node of its coordinates
// and the two sums of its values. `Arithmetic` is the portable x87 arithmetic or the processor's
// long double; the node indices add up into `nodes` so that no work is left out.
struct PortableArithmetic {
    static std::int64_t tenths(double degrees) {
        return kev::ExtendedReal::timesTen(degrees).roundHalfEven();
    }
    template <std::size_t N>
    static void addLine(const std::array<double, N>& line, std::size_t first,
                        kev::IntegritySum& sum) {
        kev::ExtendedReal running = kev::ExtendedReal::fromDouble(sum.real);
        const std::span<const double> summed(line.data() + first, N - first);
        running.addEach(summed);
        sum.integer = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(sum.integer) +
            static_cast<std::uint32_t>(kev::ExtendedReal::sumRoundedHalfEven(summed)));
        sum.real = running.toDouble();
    }
};

// The same in long double, as the loader formed the sums before: rounded half to even by adding
// and taking away 2^63 (which only a 64-bit significand makes right).
struct LongDoubleArithmetic {
    static std::int64_t whole(long double value) {
        if (!(std::fabs(value) < 0x1p63L))
            return std::numeric_limits<std::int64_t>::min();
        const long double shift = std::copysign(0x1p63L, value);
        return static_cast<std::int64_t>((value + shift) - shift);
    }
    static std::int64_t tenths(double degrees) {
        return whole(static_cast<long double>(degrees) * 10.0L);
    }
    template <std::size_t N>
    static void addLine(const std::array<double, N>& line, std::size_t first,
                        kev::IntegritySum& sum) {
        long double lineTotal = 0.0L;
        long double running = sum.real;
        for (std::size_t i = first; i < N; ++i) {
            lineTotal += line[i];
            running += line[i];
        }
        sum.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum.integer) +
                                                static_cast<std::uint32_t>(whole(lineTotal)));
        sum.real = static_cast<double>(running);
    }
};

template <typename Arithmetic>
std::array<kev::IntegritySum, 2> sumLines(const SummedLines& lines, std::int64_t& nodes) {
    std::array<kev::IntegritySum, 2> sums{};
    for (const auto& line : lines.pga) {
        nodes += Arithmetic::tenths(line[0]) + Arithmetic::tenths(line[1]);
        Arithmetic::addLine(line, 2, sums[0]);
    }
    for (const auto& line : lines.tl) {
        nodes += Arithmetic::tenths(line[0]) + Arithmetic::tenths(line[1]);
        Arithmetic::addLine(line, 0, sums[1]);
    }
    return sums;
}

// The text files' sums and node places of a full-size grid in the portable x87 arithmetic
// ("ms"), beside the same in long double ("long_double_ms", where long double is the x87 format;
// on valgrind and other machines it gives other sums) and their ratio. Both give the same sums
// here, or the benchmark fails.
void BM_TextSums(benchmark::State& state) {
    GridFixture* fixture = fixtureFor(state);
    if (!fixture)
        return;
    const SummedLines lines = summedLines(fixture->grid);
    using Clock = std::chrono::steady_clock;
    double portableMs = 0;
    double nativeMs = 0;
    for (auto _ : state) {
        std::int64_t portableNodes = 0;
        std::int64_t nativeNodes = 0;
        auto start = Clock::now();
        const auto portable = sumLines<PortableArithmetic>(lines, portableNodes);
        const double portableOnce =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        const auto native = sumLines<LongDoubleArithmetic>(lines, nativeNodes);
        const double nativeOnce =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        benchmark::DoNotOptimize(portable);
        benchmark::DoNotOptimize(native);
        if (std::numeric_limits<long double>::digits == 64 &&
            (portableNodes != nativeNodes || portable[0].integer != native[0].integer ||
             portable[0].real != native[0].real || portable[1].integer != native[1].integer ||
             portable[1].real != native[1].real)) {
            state.SkipWithError("the portable sums differ from the long double sums");
            return;
        }
        portableMs += portableOnce;
        nativeMs += nativeOnce;
        state.SetIterationTime(portableOnce / 1000);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ms"] = portableMs / n;
    state.counters["long_double_ms"] = nativeMs / n;
    state.counters["ratio"] = nativeMs > 0 ? portableMs / nativeMs : 0.0;
    state.counters["lines"] = static_cast<double>(lines.pga.size() + lines.tl.size());
}
BENCHMARK(BM_TextSums)->Unit(benchmark::kMillisecond)->UseManualTime();

// One typical line of the hazard text file through the tokenizer.
void BM_StrParse(benchmark::State& state) {
    std::string line = "106.8,-6.2,0.4512,0.9834,0.4123,0.9512,0.8876";
    const std::string separators = ",;";
    int tokenCount = 0;
    kev::TokLis tokens;
    for (auto _ : state) {
        benchmark::DoNotOptimize(line.data());
        kev::StrParse(line, separators, tokenCount, tokens);
        benchmark::DoNotOptimize(tokenCount);
        benchmark::DoNotOptimize(tokens.data());
        benchmark::ClobberMemory();
    }
    if (tokenCount != 7 || tokens[7] != "0.8876")
        state.SkipWithError("StrParse did not give the seven fields of the line");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_StrParse)->Unit(benchmark::kNanosecond);

// The window's default site for all five classes, report included.
void BM_FullRunAllClasses(benchmark::State& state) {
    GridFixture* fixture = fixtureFor(state);
    if (!fixture)
        return;
    // Built in place rather than assigned member by member: GCC 12 warns falsely (-Wrestrict) on
    // assigning a literal to a std::string here.
    const kev::SiteRequest request{"106.8167",
                                   "-6.1750",
                                   "6",
                                   "Jakarta",
                                   kev::kAllClasses,
                                   std::nullopt,
                                   std::nullopt,
                                   std::nullopt,
                                   std::nullopt,
                                   std::nullopt,
                                   kev::shippedGridIdentity()};
    {
        const kev::RunResult check = kev::runCalculation(fixture->grid, readSiteRequest(request));
        if (!check.ok() || check.classes.size() != kev::kClassCount || check.report.empty()) {
            state.SkipWithError(("the default run failed: " +
                                 kev::refusalText(check.refusal, kev::Language::English))
                                    .c_str());
            return;
        }
    }
    for (auto _ : state) {
        kev::RunResult run = kev::runCalculation(fixture->grid, readSiteRequest(request));
        benchmark::DoNotOptimize(run);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FullRunAllClasses)->Unit(benchmark::kMicrosecond);

// Batch work: the hazard values of each site, then the FPGA and design values of every class.
void BM_BatchThroughput(benchmark::State& state) {
    GridFixture* fixture = fixtureFor(state);
    if (!fixture)
        return;
    const std::vector<Site>& sites = fixture->sites;
    std::int64_t results = 0;
    bool refused = false;
    for (auto _ : state) {
        for (const Site& site : sites) {
            const auto hazard = kev::interpolateSite(fixture->grid, site.xx, site.yy, site.Lintang);
            if (!hazard) {
                refused = true;
                break;
            }
            for (int i = kev::kClassSA; i <= kev::kClassSE; ++i) {
                const double FPGA = kev::computeFPGA(i, hazard->PGA);
                const kev::DesignValues values =
                    kev::computeDesignValues(i, hazard->Ss, hazard->S1);
                benchmark::DoNotOptimize(FPGA);
                benchmark::DoNotOptimize(values);
                ++results;
            }
        }
        benchmark::ClobberMemory();
        if (refused) {
            state.SkipWithError("a batch site was refused by interpolateSite");
            break;
        }
    }
    state.SetItemsProcessed(results);
    state.counters["sites"] = static_cast<double>(sites.size());
}
BENCHMARK(BM_BatchThroughput)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
