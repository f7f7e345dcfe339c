#include "data/GridLoader.h"

#include "data/FileIO.h"
#include "data/Routines.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kev {

static_assert(std::endian::native == std::endian::little,
              "TABVAL.BIN holds little-endian doubles and is read straight into memory");

namespace {

constexpr double kPgaTolerance = 1e-8;
constexpr double kTlTolerance = 0.1;
constexpr double kBinaryTolerance = 1e-8;

// Rounds half to even (the default rounding mode). A value no 64-bit integer holds, not-a-number
// included, gives the x87 "integer indefinite" 0x8000000000000000, whose low 32 bits are 0.
template <typename Real> std::int64_t roundHalfEven(Real value) {
    constexpr Real kLimit = static_cast<Real>(9223372036854775807.0L);
    if (!(std::fabs(value) < kLimit))
        return std::numeric_limits<std::int64_t>::min();
    return std::llrint(value);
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
    forEachRecord(contents, [&](const TokLis& tokens, int) {
        std::array<double, FieldCount> fields{};
        for (std::size_t i = 0; i < FieldCount; ++i)
            fields[i] = kev::stof(tokens[i + 1]);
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

// Stores `value` at the node of the line's coordinates. A line whose node lies outside the grid
// (an empty line reads as 0, 0) has no place to go and only counts in the sums.
void storeAtNode(HazardGrid& grid, double lon, double lat, int slot, double value) {
    const std::int64_t lonIndex = nodeIndex(lon);
    const std::int64_t latIndex = nodeIndex(lat);
    if (lonIndex < HazardGrid::kLonFirst || lonIndex > HazardGrid::kLonLast ||
        latIndex < HazardGrid::kLatFirst || latIndex > HazardGrid::kLatLast)
        return;
    grid.set(static_cast<int>(lonIndex), static_cast<int>(latIndex), slot, value);
}

bool readPgaFile(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& sum,
                 std::string& error) {
    return readGridCsv<7, 5>(dir / kPgaFileName, sum, error, [&](const std::array<double, 7>& f) {
        for (int slot = SlotPGA; slot <= SlotCR1; ++slot)
            storeAtNode(grid, f[0], f[1], slot, f[static_cast<std::size_t>(slot) + 1]);
        // The coordinates do not enter the sums of this file.
        return std::array<double, 5>{f[2], f[3], f[4], f[5], f[6]};
    });
}

bool readTlFile(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& sum,
                std::string& error) {
    return readGridCsv<3, 3>(dir / kTlFileName, sum, error, [&](const std::array<double, 3>& f) {
        storeAtNode(grid, f[0], f[1], SlotTL, f[2]);
        return f;
    });
}

bool readBinaryGrid(const std::filesystem::path& path, HazardGrid& grid, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    // A short file leaves the values past its end at 0; bytes after the grid are ignored.
    const auto values = grid.values();
    std::fread(values.data(), sizeof(double), values.size(), file);
    const bool failed = std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (failed) {
        error = path.string() + ": " + std::strerror(readErrno != 0 ? readErrno : EIO);
        return false;
    }
    return true;
}

} // namespace

bool readGridText(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& pgaSum,
                  IntegritySum& tlSum, std::string& error) {
    return readPgaFile(dir, grid, pgaSum, error) && readTlFile(dir, grid, tlSum, error);
}

IntegritySum binaryGridSum(const HazardGrid& grid) {
    IntegritySum sum;
    for (double value : grid.values()) {
        addWrapping(sum.integer, roundHalfEven(value));
        sum.real += value;
    }
    return sum;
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
        if (!readBinaryGrid(binaryPath, result.grid, result.message))
            return result;
        // A bad binary file is refused, never repaired from the text files.
        if (!sumMatches(binaryGridSum(result.grid), expected.binaryInteger, expected.binaryReal,
                        kBinaryTolerance))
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
