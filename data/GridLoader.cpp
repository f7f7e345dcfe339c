#include "data/GridLoader.h"

#include "data/DataFiles.h"
#include "data/ExtendedReal.h"
#include "data/FileIO.h"
#include "data/Format.h"
#include "data/GridCheck.h"
#include "data/Routines.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <thread>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kev {

static_assert(std::endian::native == std::endian::little,
              "TABVAL.BIN holds little-endian doubles and is read straight into memory");

namespace {

constexpr double kPgaTolerance = 1e-8;
constexpr double kTlTolerance = 0.1;
constexpr double kBinaryTolerance = 1e-8;

void addWrapping(std::int32_t& sum, std::int64_t value) {
    sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) +
                                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

bool sumMatches(const IntegritySum& sum, std::int32_t expectedInteger, double expectedReal,
                double tolerance) {
    // Written so that a not-a-number sum fails: a file holding one must not pass.
    return sum.integer == expectedInteger && std::fabs(sum.real - expectedReal) <= tolerance;
}

// Node index of a coordinate: tenths of a degree, rounded half to even from the exact product (as
// the x87 unit forms it at extended precision).
std::int64_t nodeIndex(double degrees) {
    return ExtendedReal::timesTen(degrees).roundHalfEven();
}

// Reads a line of the grid's usual form, FieldCount numbers and only the separators ',' and ';'
// between them (or after them), into `fields` in one pass: each number from its first character
// with from_chars, as kev::stof reads a field, and each must end where its field ends. False for
// any other line (a blank, a colon, a field that is no such number, another count of fields),
// which the general reading takes: a line read here has the fields and values it gives.
template <std::size_t FieldCount>
bool readPlainLine(std::string_view line, std::array<double, FieldCount>& fields) {
    const char* at = line.data();
    const char* const end = at + line.size();
    const auto isSeparator = [](char c) { return c == ',' || c == ';'; };
    for (double& field : fields) {
        while (at != end && isSeparator(*at))
            ++at;
        if (at == end)
            return false;
        const bool negative = *at == '-';
        if (negative || *at == '+')
            ++at;
        if (at == end || !((*at >= '0' && *at <= '9') || *at == '.'))
            return false;
        double value = 0.0;
        const auto [next, failure] = std::from_chars(at, end, value, std::chars_format::general);
        if (failure != std::errc() || (next != end && !isSeparator(*next)))
            return false;
        field = negative ? -value : value;
        at = next;
    }
    while (at != end && isSeparator(*at))
        ++at;
    return at == end;
}

// Reads one grid text file: skips the header line, splits every further line with ",;", and hands
// the line's numbers to `onValues`, which stores them and returns the numbers the sums are formed
// from. Both sums take the values left to right at extended precision, each addition rounded to a
// 64-bit significand as the x87 unit rounds it (ExtendedReal): the real sum goes back to a double
// at the end of each line. A line that is not empty must have FieldCount fields: one more or less
// would move values into other columns. Returns false with `error` set: `refused` tells a broken
// line (the file, the line and the rule) from a file that could not be read.
template <std::size_t FieldCount, std::size_t SummedCount, typename OnValues>
bool readGridCsv(const std::filesystem::path& path, IntegritySum& sum, std::string& error,
                 bool& refused, OnValues&& onValues) {
    refused = false;
    std::string contents;
    if (!readDataFile(path, contents, error))
        return false;
    sum = {};
    std::size_t lineNumber = 0;
    std::size_t brokenLine = 0;
    std::size_t brokenCount = 0;
    LineTokens tokens;
    forEachLine(contents, [&](std::string_view line) {
        if (++lineNumber == 1 || brokenLine != 0)
            return;
        std::array<double, FieldCount> fields{};
        if (!readPlainLine(line, fields)) {
            tokens.parse(line, ",;");
            const auto count = static_cast<std::size_t>(tokens.count());
            if (count != FieldCount && !trimControls(line).empty()) {
                brokenLine = lineNumber;
                brokenCount = count;
                return;
            }
            for (std::size_t i = 0; i < FieldCount; ++i)
                fields[i] = kev::stof(tokens[static_cast<int>(i) + 1]);
        }
        const std::array<double, SummedCount> summed = onValues(fields);

        ExtendedReal runningReal = ExtendedReal::fromDouble(sum.real);
        runningReal.addEach(summed);
        addWrapping(sum.integer, ExtendedReal::sumRoundedHalfEven(summed));
        sum.real = runningReal.toDouble();
    });
    if (brokenLine != 0) {
        refused = true;
        error = fileInFolder(path) + ", line " + formatInt(static_cast<long long>(brokenLine), 0) +
                ": the line has " + formatInt(static_cast<long long>(brokenCount), 0) +
                (brokenCount == 1 ? " field" : " fields") + ", the grid's lines " +
                formatInt(static_cast<long long>(FieldCount), 0);
        return false;
    }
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
                 std::string& error, bool& refused) {
    return readGridCsv<7, 5>(dir / kPgaFileName, sum, error, refused,
                             [&](const std::array<double, 7>& f) {
                                 storeAtNode(grid, f[0], f[1], SlotPGA, std::span(f).subspan(2));
                                 // The coordinates do not enter the sums of this file.
                                 return std::array<double, 5>{f[2], f[3], f[4], f[5], f[6]};
                             });
}

bool readTlFile(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& sum,
                std::string& error, bool& refused) {
    return readGridCsv<3, 3>(dir / kTlFileName, sum, error, refused,
                             [&](const std::array<double, 3>& f) {
                                 storeAtNode(grid, f[0], f[1], SlotTL, std::span(f).subspan(2));
                                 return f;
                             });
}

// A double rounded half to even (the default rounding mode), as llrint does but without the
// library call, which a sum over every value of the grid would pay for each one. A value no 64-bit
// integer holds, not-a-number included, gives the x87 "integer indefinite" 0x8000000000000000,
// whose low 32 bits are 0. On x86-64 one conversion instruction does it: the sum over the grid,
// whose additions form one chain, then spends its time on that chain alone. Elsewhere, below 2^52
// in magnitude, adding and taking away that power of two (with the value's sign) leaves the value
// rounded to a whole number; from there on every double is whole already.
std::int64_t roundDoubleHalfEven(double value) {
#if defined(__x86_64__)
    return _mm_cvtsd_si64(_mm_set_sd(value));
#else
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    constexpr double kAllWhole = 4503599627370496.0; // 2^52
    const double magnitude = std::fabs(value);
    if (!(magnitude < kLimit))
        return std::numeric_limits<std::int64_t>::min();
    if (magnitude >= kAllWhole)
        return static_cast<std::int64_t>(value);
    const double shift = std::copysign(kAllWhole, value);
    return static_cast<std::int64_t>((value + shift) - shift);
#endif
}

// The integrity sum of the cache's values, formed a run of values at a time in file order, and
// the check of its bytes: a 64-bit hash in which every value counts at its place. Four lanes take
// every fourth value each, so that their multiplications overlap; the hash is no guard against a
// forger (the digest in the header is), it finds a cache that was cut, mixed or overwritten.
class BinarySum {
public:
    void add(std::span<const double> values) {
        std::size_t i = 0;
        for (; i < values.size() && count_ % 4 != 0; ++i)
            addOne(values[i]);
        // Four values at a time, each lane in a register of its own.
        auto [a, b, c, d] = lanes_;
        std::int32_t integer = sum_.integer;
        double real = sum_.real;
        for (; i + 4 <= values.size(); i += 4) {
            for (std::size_t k = 0; k < 4; ++k) {
                addWrapping(integer, roundDoubleHalfEven(values[i + k]));
                real += values[i + k];
            }
            a = step(a, values[i]);
            b = step(b, values[i + 1]);
            c = step(c, values[i + 2]);
            d = step(d, values[i + 3]);
            count_ += 4;
        }
        lanes_ = {a, b, c, d};
        sum_.integer = integer;
        sum_.real = real;
        for (; i < values.size(); ++i)
            addOne(values[i]);
    }
    const IntegritySum& result() const { return sum_; }
    std::uint64_t check() const {
        std::uint64_t hash = count_;
        for (const std::uint64_t lane : lanes_) {
            hash = (hash ^ lane) * kMultiplier;
            hash ^= hash >> 32;
        }
        return hash;
    }

private:
    static constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
    static std::uint64_t step(std::uint64_t lane, double value) {
        return std::rotl((lane ^ std::bit_cast<std::uint64_t>(value)) * kMultiplier, 29);
    }
    void addOne(double value) {
        addWrapping(sum_.integer, roundDoubleHalfEven(value));
        sum_.real += value;
        std::uint64_t& lane = lanes_[count_ % 4];
        lane = step(lane, value);
        ++count_;
    }

    IntegritySum sum_;
    std::array<std::uint64_t, 4> lanes_{0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL,
                                        0xa4093822299f31d0ULL, 0x082efa98ec4e6c89ULL};
    std::uint64_t count_ = 0;
};

// The cache's header, at the start of its file. Version 2 added the identities of the text files;
// a cache of version 1 is of an older version, and is made again.
constexpr char kCacheMagic[8] = {'K', 'E', 'V', 'T', 'A', 'B', 'V', '2'};
constexpr char kOlderCacheMagic[8] = {'K', 'E', 'V', 'T', 'A', 'B', 'V', '1'};
constexpr std::size_t kCacheValueBytesAt = 8;
constexpr std::size_t kCacheDigestAt = 16;
constexpr std::size_t kCacheCheckAt = 48;
constexpr std::size_t kCacheFolderLengthAt = 56;
constexpr std::size_t kCacheSourcesAt = 64; // the PGA file's identity, then the TL file's
constexpr std::size_t kCacheFolderAt = 256;

// Which file a text file of the grid is, and when it last changed, as its status gives them: a
// file edited, replaced or written again has another. All zero for a file that is not there.
struct SourceIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0; // the status change, which setting the times cannot undo
    std::int64_t changedNanoseconds = 0;
    bool operator==(const SourceIdentity&) const = default;
};
constexpr std::size_t kSourceIdentityBytes = 7 * 8;
static_assert(kCacheSourcesAt + 2 * kSourceIdentityBytes <= kCacheFolderAt);

// The identity of the file at `path`; nothing when its status cannot be read for another reason
// than its absence.
std::optional<SourceIdentity> identityOf(const std::filesystem::path& path) {
    struct ::stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional(SourceIdentity{}) : std::nullopt;
    return SourceIdentity{static_cast<std::uint64_t>(status.st_dev),
                          static_cast<std::uint64_t>(status.st_ino),
                          static_cast<std::uint64_t>(status.st_size),
                          status.st_mtim.tv_sec,
                          status.st_mtim.tv_nsec,
                          status.st_ctim.tv_sec,
                          status.st_ctim.tv_nsec};
}

struct CacheHeader {
    Sha256Digest digest{};
    std::uint64_t check = 0;
    // The text files it was made from, as they were before they were read.
    std::array<SourceIdentity, 2> sources{};
    std::string folder; // of the text files it was made from
};

std::string cacheHeaderBytes(const CacheHeader& header) {
    std::string bytes(kBinaryGridHeaderBytes, '\0');
    std::memcpy(bytes.data(), kCacheMagic, sizeof kCacheMagic);
    const std::uint64_t valueBytes = kBinaryGridValueBytes;
    std::memcpy(bytes.data() + kCacheValueBytesAt, &valueBytes, sizeof valueBytes);
    std::memcpy(bytes.data() + kCacheDigestAt, header.digest.data(), header.digest.size());
    std::memcpy(bytes.data() + kCacheCheckAt, &header.check, sizeof header.check);
    std::size_t at = kCacheSourcesAt;
    for (const SourceIdentity& source : header.sources)
        for (const std::uint64_t field : {source.device, source.inode, source.size,
                                          static_cast<std::uint64_t>(source.modifiedSeconds),
                                          static_cast<std::uint64_t>(source.modifiedNanoseconds),
                                          static_cast<std::uint64_t>(source.changedSeconds),
                                          static_cast<std::uint64_t>(source.changedNanoseconds)}) {
            std::memcpy(bytes.data() + at, &field, sizeof field);
            at += sizeof field;
        }
    // A folder too long to keep is left out: only the sweep of the cache folder reads it.
    const std::uint32_t length = header.folder.size() <= kBinaryGridHeaderBytes - kCacheFolderAt
                                     ? static_cast<std::uint32_t>(header.folder.size())
                                     : 0;
    std::memcpy(bytes.data() + kCacheFolderLengthAt, &length, sizeof length);
    std::memcpy(bytes.data() + kCacheFolderAt, header.folder.data(), length);
    return bytes;
}

enum class HeaderRead {
    Ours,
    Older,   // the header of an older version of the cache
    Foreign, // no header of this program's, or one that could not be read
};

// Reads the header of the cache open as `fd`.
HeaderRead readCacheHeader(int fd, CacheHeader& header) {
    std::array<char, kBinaryGridHeaderBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got =
            ::pread(fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return HeaderRead::Foreign;
        filled += static_cast<std::size_t>(got);
    }
    if (std::memcmp(bytes.data(), kOlderCacheMagic, sizeof kOlderCacheMagic) == 0)
        return HeaderRead::Older;
    std::uint64_t valueBytes = 0;
    std::memcpy(&valueBytes, bytes.data() + kCacheValueBytesAt, sizeof valueBytes);
    if (std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0 ||
        valueBytes != kBinaryGridValueBytes)
        return HeaderRead::Foreign;
    std::memcpy(header.digest.data(), bytes.data() + kCacheDigestAt, header.digest.size());
    std::memcpy(&header.check, bytes.data() + kCacheCheckAt, sizeof header.check);
    std::size_t at = kCacheSourcesAt;
    const auto next = [&]() {
        std::uint64_t field = 0;
        std::memcpy(&field, bytes.data() + at, sizeof field);
        at += sizeof field;
        return field;
    };
    for (SourceIdentity& source : header.sources) {
        source.device = next();
        source.inode = next();
        source.size = next();
        source.modifiedSeconds = static_cast<std::int64_t>(next());
        source.modifiedNanoseconds = static_cast<std::int64_t>(next());
        source.changedSeconds = static_cast<std::int64_t>(next());
        source.changedNanoseconds = static_cast<std::int64_t>(next());
    }
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + kCacheFolderLengthAt, sizeof length);
    if (length > kBinaryGridHeaderBytes - kCacheFolderAt)
        return HeaderRead::Foreign;
    header.folder.assign(bytes.data() + kCacheFolderAt, length);
    return HeaderRead::Ours;
}

int openForReading(const std::filesystem::path& path) {
    int fd = -1;
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads the values of the cache open as `fd`, from after its header, into `grid`, and forms their
// sum and check as it goes: a second thread sums each piece while the next one is read, so that
// the sum adds little to the reading. Returns 0, or the errno of a failed read; `filled` is the
// number of bytes read.
int readCacheValues(int fd, HazardGrid& grid, BinarySum& running, std::size_t& filled) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const auto values = grid.values();
    auto* const bytes = reinterpret_cast<char*>(values.data());
    const std::size_t size = values.size_bytes();
    // The number of values read so far, with kReadEnded set once nothing more comes.
    constexpr std::size_t kReadEnded = std::size_t{1}
                                       << (std::numeric_limits<std::size_t>::digits - 1);
    std::atomic<std::size_t> progress{0};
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
    filled = 0;
    int readErrno = 0;
    while (filled < size) {
        const ssize_t got = ::pread(fd, bytes + filled, std::min(kPiece, size - filled),
                                    static_cast<off_t>(kBinaryGridHeaderBytes + filled));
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
    progress.store(filled / sizeof(double) | kReadEnded, std::memory_order_release);
    progress.notify_one();
    summer.join();
    return readErrno;
}

// What became of reading the cache: read and passed, not there, or failed with the reason.
struct CacheRead {
    bool loaded = false;
    std::string failure;        // empty and not loaded: there is no cache
    bool sourceChanged = false; // a text file changed since the cache was made
};

// Reads the cache at `path` into `grid`. `sources` are the identities the text files have now: a
// cache made from files of another identity is not taken, unless the file is not there (a cache
// may stand alone).
CacheRead readCache(const std::filesystem::path& path, const GridProof& proof,
                    const std::array<std::optional<SourceIdentity>, 2>& sources, HazardGrid& grid) {
    const int fd = openForReading(path);
    if (fd < 0)
        return {false, errno == ENOENT ? std::string() : std::string(std::strerror(errno))};
    const auto fail = [fd](std::string reason) {
        ::close(fd);
        return CacheRead{false, std::move(reason)};
    };
    struct ::stat status {};
    if (::fstat(fd, &status) != 0)
        return fail(std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return fail("is not a regular file");
    // A cache vouches for values its check cannot prove, so only the user's own is taken: one
    // that another user left in a shared folder is not.
    if (status.st_uid != ::geteuid())
        return fail("belongs to another user");
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size == 0)
        return fail("is empty");
    if (size == kBinaryGridValueBytes)
        return fail("is of an older version, without a header");
    if (size < kBinaryGridBytes)
        return fail("is truncated");
    if (size > kBinaryGridBytes)
        return fail("has bytes past the grid");
    CacheHeader header;
    switch (readCacheHeader(fd, header)) {
    case HeaderRead::Ours:
        break;
    case HeaderRead::Older:
        return fail("is of an older version");
    case HeaderRead::Foreign:
        return fail("is not a cache of this program");
    }
    if (header.digest != proof.digest)
        return fail("was made from another grid");
    // The values of text files that changed since the cache was made are not the cache's: they
    // are read and checked again.
    const char* const names[] = {kPgaFileName, kTlFileName};
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (!sources[i] || (*sources[i] != SourceIdentity{} && *sources[i] != header.sources[i])) {
            CacheRead changed = fail("was made before " + std::string(names[i]) + " changed");
            changed.sourceChanged = true;
            return changed;
        }
    BinarySum running;
    std::size_t filled = 0;
    if (const int readErrno = readCacheValues(fd, grid, running, filled); readErrno != 0)
        return fail(std::strerror(readErrno));
    if (filled != kBinaryGridValueBytes)
        return fail("is truncated");
    if (running.check() != header.check)
        return fail("fails its check");
    if (proof.sums && !sumMatches(running.result(), proof.sums->binaryInteger,
                                  proof.sums->binaryReal, kBinaryTolerance))
        return fail("fails its integrity sum");
    ::close(fd);
    return {true, {}};
}

// The program's own file, whose time tells which caches are older than it.
std::filesystem::file_time_type programTime() {
    std::error_code ignored;
    return std::filesystem::last_write_time("/proc/self/exe", ignored);
}

// Removes the caches in the folder of `kept` (not `kept` itself) that are not this program's,
// are older than the program, or whose text files are gone.
void sweepCacheFolder(const std::filesystem::path& kept) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto program = programTime();
    for (fs::directory_iterator entry(kept.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        const std::string name = path.filename().string();
        std::error_code typeError;
        if (path == kept || !name.starts_with("TABVAL-") || !name.ends_with(".BIN") ||
            !entry->is_regular_file(typeError) || entry->is_symlink(typeError))
            continue;
        bool stale = false;
        const int fd = openForReading(path);
        CacheHeader header;
        if (fd < 0 || readCacheHeader(fd, header) != HeaderRead::Ours || header.folder.empty()) {
            stale = fd >= 0;
        } else {
            std::error_code ignored;
            stale = !fs::is_regular_file(fs::path(header.folder) / kPgaFileName, ignored) ||
                    entry->last_write_time(ignored) < program;
        }
        if (fd >= 0)
            ::close(fd);
        if (stale)
            fs::remove(path, typeError);
    }
}

// The grid read as the shipped files are, checked against the sums as each file is read, so that
// a bad first file is reported even when the second one is missing.
bool readSummedText(const std::filesystem::path& dir, const GridSums& expected,
                    GridLoadResult& result) {
    const auto refuse = [&](const std::string& what) {
        result.status = GridLoadStatus::IntegrityFailure;
        result.message = kInvalidDataFileMessage;
        result.detail = what + " in " + dir.string() + " failed its integrity check";
        return false;
    };
    // A broken line fails the check as a wrong sum does, and the detail names the line.
    const auto failed = [&](bool refused) {
        if (refused) {
            result.status = GridLoadStatus::IntegrityFailure;
            result.detail = result.message + "; the file failed its integrity check";
            result.message = kInvalidDataFileMessage;
        }
        return false;
    };
    bool refused = false;
    IntegritySum pgaSum;
    if (!readPgaFile(dir, result.grid, pgaSum, result.message, refused))
        return failed(refused);
    if (!sumMatches(pgaSum, expected.pgaInteger, expected.pgaReal, kPgaTolerance))
        return refuse(kPgaFileName);
    IntegritySum tlSum;
    if (!readTlFile(dir, result.grid, tlSum, result.message, refused))
        return failed(refused);
    if (!sumMatches(tlSum, expected.tlInteger, expected.tlReal, kTlTolerance))
        return refuse(kTlFileName);
    // The text sums leave out the PGA file's coordinates and let TL drift by 0.1, so a moved,
    // added or slightly changed line can pass them: the grid the files build must also be the
    // one the shipped files build, whose sums the cache carries.
    if (!sumMatches(binaryGridSum(result.grid), expected.binaryInteger, expected.binaryReal,
                    kBinaryTolerance))
        return refuse(std::string(kPgaFileName) + " or " + kTlFileName);
    return true;
}

// The identities of the text files, PGA then TL.
using SourceIdentities = std::array<std::optional<SourceIdentity>, 2>;

// Loads the grid from its cache when the cache is good for these files and this proof; true when
// it was. A cache that fails leaves a note, and a grid of zeros for the text files to fill.
bool loadFromCache(const std::filesystem::path& cachePath, const GridProof& proof,
                   const SourceIdentities& sources, GridLoadResult& result) {
    const CacheRead read = readCache(cachePath, proof, sources, result.grid);
    if (read.loaded) {
        result.fromBinary = true;
        result.status = GridLoadStatus::Loaded;
        return true;
    }
    // A cache is not data: one that fails is made again from the text files, which are.
    if (!read.failure.empty())
        result.cacheNote =
            "the grid's cache " + cachePath.string() + " " + read.failure +
            (read.sourceChanged ? "; the text files are checked again, and the cache is made "
                                  "again from them if they pass"
                                : "; it is made again from the text files");
    // The values a failed cache left are overwritten by the text files, and nodes those do not
    // give must hold 0.
    if (!read.failure.empty())
        std::ranges::fill(result.grid.values(), 0.0);
    return false;
}

// Reads the text files: checked against the proof's sums when it has them (the shipped grid), by
// the rules of a user's grid otherwise; false with the failure in `result`.
bool readTextFiles(const std::filesystem::path& dir, const GridProof& proof,
                   GridLoadResult& result) {
    if (proof.sums)
        return readSummedText(dir, *proof.sums, result);
    std::string error;
    const GridCheck check =
        readCheckedGrid(dir / kPgaFileName, dir / kTlFileName, result.grid, error);
    if (check == GridCheck::Passed)
        return true;
    result.status = check == GridCheck::FileError ? GridLoadStatus::FileError
                                                  : GridLoadStatus::IntegrityFailure;
    result.message = error;
    result.detail = error;
    return false;
}

// Whether the grid read gives the proof's digest; false with the failure in `result`.
bool matchesDigest(const std::filesystem::path& dir, const GridProof& proof,
                   GridLoadResult& result) {
    if (gridDigest(result.grid) == proof.digest)
        return true;
    result.status = GridLoadStatus::IntegrityFailure;
    if (proof.sums)
        result.message = kInvalidDataFileMessage;
    else
        result.message = "the values of " + std::string(kPgaFileName) + " and " + kTlFileName +
                         " in " + dir.string() + " are not those of the grid's digest";
    result.detail = std::string(kPgaFileName) + " and " + kTlFileName + " in " + dir.string() +
                    " do not give the grid's digest: a value changed or moved";
    return false;
}

// Writes the cache of the grid read from `dir`, then sweeps the caches beside it when asked; what
// kept it from being written goes to `result.binaryWriteError`.
void writeCache(const std::filesystem::path& cachePath, const std::filesystem::path& dir,
                const GridProof& proof, const SourceIdentities& sources,
                const GridCachePlace& cache, GridLoadResult& result) {
    BinarySum check;
    check.add(result.grid.values());
    CacheHeader header{proof.digest, check.check(), {}, {}};
    for (std::size_t i = 0; i < sources.size(); ++i)
        header.sources[i] = sources[i].value_or(SourceIdentity{});
    std::error_code canonicalError;
    header.folder = std::filesystem::weakly_canonical(dir, canonicalError).string();
    const auto values = result.grid.values();
    std::string bytes = cacheHeaderBytes(header);
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
    // The cache replaces only a file of its own kind: a FIFO or device in its place would take
    // the bytes (or wait for a reader), a link would send them elsewhere, and another user's file
    // is theirs.
    struct ::stat standing {};
    if (::lstat(cachePath.c_str(), &standing) == 0 &&
        (!S_ISREG(standing.st_mode) || standing.st_uid != ::geteuid())) {
        result.binaryWriteError =
            cachePath.string() + ": not a regular file of this user; no cache is written";
        return;
    }
    std::error_code folderError; // a missing cache folder; the write reports what stays wrong
    std::filesystem::create_directories(cachePath.parent_path(), folderError);
    if (writeOutputFile(cachePath, bytes, result.binaryWriteError) == WriteStatus::Written &&
        cache.sweepFolder)
        sweepCacheFolder(cachePath);
}

} // namespace

bool readGridText(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& pgaSum,
                  IntegritySum& tlSum, std::string& error) {
    bool refused = false;
    return readPgaFile(dir, grid, pgaSum, error, refused) &&
           readTlFile(dir, grid, tlSum, error, refused);
}

IntegritySum binaryGridSum(const HazardGrid& grid) {
    BinarySum sum;
    sum.add(grid.values());
    return sum.result();
}

Sha256Digest gridDigest(const HazardGrid& grid) {
    const auto values = grid.values();
    Sha256 hash;
    hash.add(values.data(), values.size_bytes());
    return hash.finish();
}

GridLoadResult loadHazardGrid(const std::filesystem::path& dir, const GridProof& proof,
                              const GridCachePlace& cache) {
    GridLoadResult result;
    const std::filesystem::path cachePath =
        cache.inMemoryOnly ? std::filesystem::path()
                           : (cache.path.empty() ? dir / kBinaryGridFileName : cache.path);
    // Taken before the text files are read: a file that changes after this has another identity
    // than the cache records, and the next start reads it again.
    const SourceIdentities sources{identityOf(dir / kPgaFileName), identityOf(dir / kTlFileName)};
    if (!cachePath.empty() && loadFromCache(cachePath, proof, sources, result))
        return result;
    if (!readTextFiles(dir, proof, result) || !matchesDigest(dir, proof, result))
        return result;
    result.status = GridLoadStatus::Loaded;
    if (cachePath.empty()) {
        result.cacheNote = "no folder may keep the grid's cache (HOME and XDG_CACHE_HOME are not "
                           "set): the grid is kept in memory and read from " +
                           dir.string() + " at every start";
        return result;
    }
    writeCache(cachePath, dir, proof, sources, cache, result);
    return result;
}

bool measureGridProof(const std::filesystem::path& dir, GridProof& proof, std::string& error) {
    HazardGrid grid;
    IntegritySum pga;
    IntegritySum tl;
    if (!readGridText(dir, grid, pga, tl, error))
        return false;
    const IntegritySum binary = binaryGridSum(grid);
    proof.sums = GridSums{pga.integer, pga.real, tl.integer, tl.real, binary.integer, binary.real};
    proof.digest = gridDigest(grid);
    return true;
}

} // namespace kev
