#include "data/GridLoader.h"

#include "data/FileIO.h"
#include "data/Routines.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <thread>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <unistd.h>

namespace kev {

static_assert(std::endian::native == std::endian::little,
              "TABVAL.BIN holds little-endian doubles and is read straight into memory");

namespace {

constexpr double kPgaTolerance = 1e-8;
constexpr double kTlTolerance = 0.1;
constexpr double kBinaryTolerance = 1e-8;

// Rounds half to even (the default rounding mode), as llrint does but without the library call,
// which a sum over every value of the grid would pay for each one. A value no 64-bit integer
// holds, not-a-number included, gives the x87 "integer indefinite" 0x8000000000000000, whose low
// 32 bits are 0. Below 2^(digits-1) in magnitude, adding and taking away that power of two (with
// the value's sign) leaves the value rounded to a whole number in the current rounding mode; from
// there on every value of the type is whole already.
template <typename Real> std::int64_t roundHalfEven(Real value) {
    constexpr Real kLimit = static_cast<Real>(9223372036854775807.0L); // 2^63
    constexpr Real kAllWhole = [] {
        Real power = 1;
        for (int i = 1; i < std::numeric_limits<Real>::digits; ++i)
            power *= 2;
        return power;
    }();
    const Real magnitude = std::fabs(value);
    if (!(magnitude < kLimit))
        return std::numeric_limits<std::int64_t>::min();
    if (magnitude >= kAllWhole)
        return static_cast<std::int64_t>(value);
    const Real shift = std::copysign(kAllWhole, value);
    const Real whole = (value + shift) - shift;
    // A whole number up to 2^53 is a double exactly, and a double becomes an integer in one
    // instruction; a long double takes two changes of the x87 control word around it.
    constexpr Real kDoubleWhole = static_cast<Real>(9007199254740992.0L); // 2^53
    if (std::fabs(whole) <= kDoubleWhole)
        return static_cast<std::int64_t>(static_cast<double>(whole));
    return static_cast<std::int64_t>(whole);
}

void addWrapping(std::int32_t& sum, std::int64_t value) {
    sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) +
                                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

bool sumMatches(const IntegritySum& sum, std::int32_t expectedInteger, double expectedReal,
                double tolerance) {
    // Written so that a not-a-number sum fails: a file holding one must not pass.
    return sum.integer == expectedInteger && std::fabs(sum.real - expectedReal) <= tolerance;
}

// Node index of a coordinate: tenths of a degree, rounded half to even at extended precision.
std::int64_t nodeIndex(double degrees) {
    return roundHalfEven(static_cast<long double>(degrees) * 10.0L);
}

// Reads one grid text file: skips the header line, splits every further line with ",;", and hands
// the line's numbers to `onValues`, which stores them and returns the numbers the sums are formed
// from. Both sums take the values left to right at extended precision.
template <std::size_t FieldCount, std::size_t SummedCount, typename OnValues>
bool readGridCsv(const std::filesystem::path& path, IntegritySum& sum, std::string& error,
                 OnValues&& onValues) {
    std::string contents;
    if (!readWholeFile(path, contents, error))
        return false;
    sum = {};
    forEachRecord(contents, [&](const LineTokens& tokens) {
        std::array<double, FieldCount> fields{};
        for (std::size_t i = 0; i < FieldCount; ++i)
            fields[i] = kev::stof(tokens[static_cast<int>(i) + 1]);
        const std::array<double, SummedCount> summed = onValues(fields);

        long double lineTotal = 0.0L;
        long double runningReal = sum.real;
        for (double value : summed) {
            lineTotal += value;
            runningReal += value;
        }
        addWrapping(sum.integer, roundHalfEven(lineTotal));
        sum.real = static_cast<double>(runningReal);
    });
    return true;
}

// Stores `values` in the slots from `firstSlot` on at the node of the line's coordinates. A line
// whose node lies outside the grid (an empty line reads as 0, 0) has no place to go and only
// counts in the sums.
void storeAtNode(HazardGrid& grid, double lon, double lat, int firstSlot,
                 std::span<const double> values) {
    const std::int64_t lonIndex = nodeIndex(lon);
    const std::int64_t latIndex = nodeIndex(lat);
    if (lonIndex < HazardGrid::kLonFirst || lonIndex > HazardGrid::kLonLast ||
        latIndex < HazardGrid::kLatFirst || latIndex > HazardGrid::kLatLast)
        return;
    int slot = firstSlot;
    for (const double value : values)
        grid.set(static_cast<int>(lonIndex), static_cast<int>(latIndex), slot++, value);
}

bool readPgaFile(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& sum,
                 std::string& error) {
    return readGridCsv<7, 5>(dir / kPgaFileName, sum, error, [&](const std::array<double, 7>& f) {
        storeAtNode(grid, f[0], f[1], SlotPGA, std::span(f).subspan(2));
        // The coordinates do not enter the sums of this file.
        return std::array<double, 5>{f[2], f[3], f[4], f[5], f[6]};
    });
}

bool readTlFile(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& sum,
                std::string& error) {
    return readGridCsv<3, 3>(dir / kTlFileName, sum, error, [&](const std::array<double, 3>& f) {
        storeAtNode(grid, f[0], f[1], SlotTL, std::span(f).subspan(2));
        return f;
    });
}

// A double rounded half to even. On x86-64 one conversion instruction does it in the default
// rounding mode, with 0x8000000000000000 for what no 64-bit integer holds, as roundHalfEven: the
// sum over the grid, whose additions form one chain, then spends its time on that chain alone.
std::int64_t roundDoubleHalfEven(double value) {
#if defined(__x86_64__)
    return _mm_cvtsd_si64(_mm_set_sd(value));
#else
    return roundHalfEven(value);
#endif
}

// The integrity sum of "TABVAL.BIN", formed a run of values at a time in file order.
class BinarySum {
public:
    void add(std::span<const double> values) {
        for (const double value : values) {
            addWrapping(sum_.integer, roundDoubleHalfEven(value));
            sum_.real += value;
        }
    }
    const IntegritySum& result() const { return sum_; }

private:
    IntegritySum sum_;
};

// Reads "TABVAL.BIN" into `grid` and forms its sum as it goes: a second thread sums each piece
// while the next one is read, so that the sum adds little to the reading. A short file leaves the
// values past its end at 0, which add nothing to the sum; bytes after the grid are ignored.
bool readBinaryGrid(const std::filesystem::path& path, HazardGrid& grid, IntegritySum& sum,
                    std::string& error) {
    const auto fail = [&](int errorNumber) {
        error = path.string() + ": " + std::strerror(errorNumber != 0 ? errorNumber : EIO);
        return false;
    };
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno);
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const auto values = grid.values();
    auto* const bytes = reinterpret_cast<char*>(values.data());
    const std::size_t size = values.size_bytes();
    // The number of values read so far, with kReadEnded set once nothing more comes.
    constexpr std::size_t kReadEnded = std::size_t{1}
                                       << (std::numeric_limits<std::size_t>::digits - 1);
    std::atomic<std::size_t> progress{0};
    BinarySum running;
    std::thread summer([&] {
        std::size_t summed = 0;
        for (;;) {
            const std::size_t seen = progress.load(std::memory_order_acquire);
            const std::size_t ready = seen & ~kReadEnded;
            if (ready > summed) {
                running.add(values.subspan(summed, ready - summed));
                summed = ready;
            } else if ((seen & kReadEnded) != 0) {
                return;
            } else {
                progress.wait(seen, std::memory_order_acquire);
            }
        }
    });
    std::size_t filled = 0;
    int readErrno = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd, bytes + filled, std::min(kPiece, size - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readErrno = errno;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
        progress.store(filled / sizeof(double), std::memory_order_release);
        progress.notify_one();
    }
    ::close(fd);
    progress.store(filled / sizeof(double) | kReadEnded, std::memory_order_release);
    progress.notify_one();
    summer.join();
    if (readErrno != 0)
        return fail(readErrno);
    sum = running.result();
    return true;
}

} // namespace

bool readGridText(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& pgaSum,
                  IntegritySum& tlSum, std::string& error) {
    return readPgaFile(dir, grid, pgaSum, error) && readTlFile(dir, grid, tlSum, error);
}

IntegritySum binaryGridSum(const HazardGrid& grid) {
    BinarySum sum;
    sum.add(grid.values());
    return sum.result();
}

GridLoadResult loadHazardGrid(const std::filesystem::path& dir, const GridSums& expected,
                              const std::filesystem::path& binaryGridPath) {
    GridLoadResult result;
    const auto binaryPath = binaryGridPath.empty() ? dir / kBinaryGridFileName : binaryGridPath;
    const auto refuse = [&result] {
        result.status = GridLoadStatus::IntegrityFailure;
        result.message = kInvalidDataFileMessage;
        return result;
    };

    std::error_code existsError;
    if (std::filesystem::exists(binaryPath, existsError)) {
        result.fromBinary = true;
        IntegritySum sum;
        if (!readBinaryGrid(binaryPath, result.grid, sum, result.message))
            return result;
        // A bad binary file is refused, never repaired from the text files.
        if (!sumMatches(sum, expected.binaryInteger, expected.binaryReal, kBinaryTolerance))
            return refuse();
        result.status = GridLoadStatus::Loaded;
        return result;
    }

    // Each text file is checked as soon as it is read, so a bad first file is reported even when
    // the second one is missing.
    IntegritySum pgaSum;
    if (!readPgaFile(dir, result.grid, pgaSum, result.message))
        return result;
    if (!sumMatches(pgaSum, expected.pgaInteger, expected.pgaReal, kPgaTolerance))
        return refuse();
    IntegritySum tlSum;
    if (!readTlFile(dir, result.grid, tlSum, result.message))
        return result;
    if (!sumMatches(tlSum, expected.tlInteger, expected.tlReal, kTlTolerance))
        return refuse();
    // The text sums leave out the PGA file's coordinates and let TL drift by 0.1, so a moved,
    // added or slightly changed line can pass them: the grid the files build must also be the
    // one the shipped files build, whose sums the binary file carries.
    if (!sumMatches(binaryGridSum(result.grid), expected.binaryInteger, expected.binaryReal,
                    kBinaryTolerance))
        return refuse();

    result.status = GridLoadStatus::Loaded;
    const auto values = result.grid.values();
    const std::string_view bytes(reinterpret_cast<const char*>(values.data()), values.size_bytes());
    std::error_code folderError; // a missing cache folder; the write reports what stays wrong
    std::filesystem::create_directories(binaryPath.parent_path(), folderError);
    writeOutputFile(binaryPath, bytes, result.binaryWriteError);
    return result;
}

bool measureGridSums(const std::filesystem::path& dir, GridSums& sums, std::string& error) {
    HazardGrid grid;
    IntegritySum pga;
    IntegritySum tl;
    if (!readGridText(dir, grid, pga, tl, error))
        return false;
    const IntegritySum binary = binaryGridSum(grid);
    sums = {pga.integer, pga.real, tl.integer, tl.real, binary.integer, binary.real};
    return true;
}

} // namespace kev
