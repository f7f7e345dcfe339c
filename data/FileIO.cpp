#include "data/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kev {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

namespace fs = std::filesystem;

std::string systemError(const fs::path& path, int errorNumber) {
    return path.string() + ": " + std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

// Errors that mean the path cannot take our file at all, as opposed to a write that broke off.
bool isRefusal(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return true;
    default:
        return false;
    }
}

WriteStatus fail(WriteStatus status, const fs::path& path, int errorNumber, std::string& error) {
    error = systemError(path, errorNumber);
    return status;
}

WriteStatus failOpening(const fs::path& path, int errorNumber, std::string& error) {
    return fail(isRefusal(errorNumber) ? WriteStatus::Refused : WriteStatus::Failed, path,
                errorNumber, error);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Temporaries carry the suffix ".<pid>@<16 hex digits>.<16 hex digits>.tmp": the writing process,
// the host it runs on (so that whether that process still runs is asked only where it ran), and
// random digits. Earlier writers named them ".<16 hex digits>.tmp".
constexpr std::size_t kTemporaryHexDigits = 16;
constexpr std::string_view kTemporaryEnd = ".tmp";

// 64-bit FNV-1a.
std::uint64_t hashBytes(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// This host, as temporaries name it: its name and the process-id space of this process (a
// container sharing the host's name counts its processes apart), hashed to 16 hex digits.
const std::string& hostKey() {
    static const std::string key = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0)
            name[0] = '\0';
        std::uint64_t hash = hashBytes(name);
        struct stat pidSpace {};
        if (::stat("/proc/self/ns/pid", &pidSpace) == 0) {
            const std::string id =
                std::to_string(pidSpace.st_dev) + ":" + std::to_string(pidSpace.st_ino);
            hash = hashBytes(id, hashBytes(std::string_view("\0", 1), hash));
        }
        char hex[kTemporaryHexDigits + 1];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        return std::string(hex);
    }();
    return key;
}

fs::path temporarySibling(const fs::path& path) {
    std::random_device entropy;
    const auto suffix = (static_cast<unsigned long long>(entropy()) << 32) ^ entropy();
    char hex[kTemporaryHexDigits + 1];
    std::snprintf(hex, sizeof hex, "%016llx", suffix);
    // A name too long for the folder keeps the earlier form, which the minute's grace cleans up.
    const std::string named = std::to_string(::getpid()) + "@" + hostKey() + ".";
    const bool fits = path.filename().string().size() + 1 + named.size() + kTemporaryHexDigits +
                          kTemporaryEnd.size() <=
                      NAME_MAX;
    auto temporary = path;
    temporary += "." + (fits ? named : std::string()) + hex + std::string(kTemporaryEnd);
    return temporary;
}

bool isLowerHex(std::string_view text) {
    return text.size() == kTemporaryHexDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// What the name of a temporary tells of its writer.
struct TemporaryName {
    bool ofTarget = false; // a temporary of the target file at all
    pid_t pid = 0;         // its writer, when it is named and ran on this host
};

// Reads `name` as a temporary of the file `base`: "<base>.<pid>@<host>.<hex>.tmp", or an earlier
// writer's "<base>.<hex>.tmp".
TemporaryName readTemporaryName(std::string_view name, std::string_view base) {
    TemporaryName read;
    if (name.size() <= base.size() || !name.starts_with(base) || !name.ends_with(kTemporaryEnd))
        return read;
    std::string_view suffix = name.substr(base.size());
    suffix.remove_suffix(kTemporaryEnd.size());
    if (suffix.size() < 1 + kTemporaryHexDigits || suffix.front() != '.' ||
        !isLowerHex(suffix.substr(suffix.size() - kTemporaryHexDigits)))
        return read;
    suffix.remove_prefix(1);
    suffix.remove_suffix(kTemporaryHexDigits);
    if (suffix.empty()) {
        read.ofTarget = true;
        return read;
    }
    // "<pid>@<host>."
    const std::size_t at = suffix.find('@');
    if (at == std::string_view::npos || suffix.back() != '.')
        return read;
    const std::string_view pidText = suffix.substr(0, at);
    const std::string_view host = suffix.substr(at + 1, suffix.size() - at - 2);
    long long pid = 0;
    const auto [end, failure] =
        std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (pidText.empty() || pidText.front() == '0' || failure != std::errc() ||
        end != pidText.data() + pidText.size() || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max() || !isLowerHex(host))
        return read;
    read.ofTarget = true;
    if (host == hostKey())
        read.pid = static_cast<pid_t>(pid);
    return read;
}

// Whether the process `pid` of this host no longer runs.
bool processIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporaries that earlier writes of `target` left when they were killed: only that
// file's own, and only the caller's, so that a write never deletes another user's files in a
// shared folder. One whose writer ran on this host and no longer runs goes at once; any other, a
// minute after its last change, which keeps the ones a concurrent write is still filling.
void removeStaleTemporaries(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string base = target.filename().string();
    std::error_code ignored;
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (fs::directory_iterator it(dir, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        const fs::path& path = it->path();
        const TemporaryName name = readTemporaryName(path.filename().string(), base);
        struct stat status {};
        if (!name.ofTarget || ::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        std::error_code statError;
        if (name.pid != 0 && processIsGone(name.pid)) {
            fs::remove(path, statError);
            continue;
        }
        const auto modified = fs::last_write_time(path, statError);
        if (!statError && modified < cutoff)
            fs::remove(path, statError);
    }
}

// Whether the kernel would refuse to follow the link, or to open the FIFO, at `path` (its lstat
// in `status`) for us (protected_symlinks, protected_fifos): one in a sticky folder that others
// may write, owned by neither us nor the folder's owner, is one that someone else may have
// planted there for us to write through or into. Devices and sockets are judged as FIFOs.
bool isForeignInSharedFolder(const fs::path& path, const struct stat& status) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    struct stat folder {};
    if (::stat(dir.c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && status.st_uid != ::geteuid() && status.st_uid != folder.st_uid;
}

// The path a write lands on: a symbolic link is followed to its final target, which need not
// exist yet. Gives nothing (and the error number) for a loop of links, a link that cannot be
// read, or one the kernel would not follow in a shared folder (EPERM).
bool resolveLinks(fs::path& path, int& errorNumber) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        if (isForeignInSharedFolder(path, status)) {
            errorNumber = EPERM;
            return false;
        }
        std::error_code linkError;
        const fs::path target = fs::read_symlink(path, linkError);
        if (linkError) {
            errorNumber = linkError.value();
            return false;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    errorNumber = ELOOP;
    return false;
}

// Opens the device, FIFO or socket at `target` (its lstat in `checked`) for writing: without
// waiting, so that what was opened can be checked to be what was looked at before anything is
// written; a FIFO that no reader has opened yet is then waited for as an ordinary open waits.
// Gives the descriptor, or -1 with the refusal or failure in `status` and its message in `error`.
int openStraight(const fs::path& shown, const fs::path& target, const struct stat& checked,
                 WriteStatus& status, std::string& error) {
    // A link planted at the target since it was looked at is not followed.
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(target.c_str(), kFlags | O_NONBLOCK);
    if (fd < 0 && errno == ENXIO && S_ISFIFO(checked.st_mode))
        fd = ::open(target.c_str(), kFlags);
    if (fd < 0) {
        status = failOpening(shown, errno, error);
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != checked.st_dev ||
        opened.st_ino != checked.st_ino ||
        (opened.st_mode & S_IFMT) != (checked.st_mode & S_IFMT)) {
        ::close(fd);
        error = shown.string() + ": " + std::string(kReplacedWhileOpenedMessage);
        status = WriteStatus::Refused;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 ||
        ((flags & O_NONBLOCK) != 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
        status = fail(WriteStatus::Failed, shown, errno, error);
        ::close(fd);
        return -1;
    }
    return fd;
}

WriteStatus writeStraight(const fs::path& shown, const fs::path& target, const struct stat& checked,
                          std::string_view bytes, std::string& error) {
    WriteStatus status = WriteStatus::Written;
    const int fd = openStraight(shown, target, checked, status, error);
    if (fd < 0)
        return status;
    const bool written = writeAll(fd, bytes);
    const int writeErrno = errno;
    if (::close(fd) != 0 && written)
        return fail(WriteStatus::Failed, shown, errno, error);
    if (!written)
        return fail(WriteStatus::Failed, shown, writeErrno, error);
    return WriteStatus::Written;
}

// A file being written in the target's folder: unnamed until it is complete where the file
// system allows that, so a killed write leaves nothing behind; otherwise under a temporary name.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target) : target_(target) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }

    // Opens the file; false with errno set when the folder takes no new file.
    bool open(bool unnamedAllowed) {
        const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
        removeStaleTemporaries(target_);
        if (unnamedAllowed) {
            fd_ = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd_ >= 0 || (isRefusal(errno) && errno != EISDIR))
                return fd_ >= 0;
        }
        // No unnamed files here (EOPNOTSUPP, or EISDIR from kernels that do not know the flag).
        const fs::path name = temporarySibling(target_);
        fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            name_ = name;
        return fd_ >= 0;
    }

    int fd() const { return fd_; }
    bool unnamed() const { return name_.empty(); }

    // Closes the file; false with errno set when the close reports a failed write.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    // Puts the complete file at the target. An unnamed file is linked through its descriptor:
    // straight to the target when that is new, else to a temporary name first, since a link
    // cannot replace a file. False with errno set on failure.
    bool putInPlace() {
        if (unnamed()) {
            const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, target_.c_str(),
                         AT_SYMLINK_FOLLOW) == 0)
                return true;
            if (errno != EEXIST)
                return false;
            name_ = temporarySibling(target_);
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name_.c_str(), AT_SYMLINK_FOLLOW) !=
                0) {
                name_.clear();
                return false;
            }
        }
        if (::rename(name_.c_str(), target_.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    fs::path target_;
    fs::path name_; // empty while the file is unnamed, and once it is in place
    int fd_ = -1;
};

// Makes the rename itself survive a power loss.
bool syncFolder(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // a folder we may not read: the rename stands, we cannot do more
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// Gives the new file the owner (only root may give a file away) and the mode of the file it
// replaces.
void keepOwnerAndMode(int fd, const struct stat& existing) {
    if ((existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
        ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        // Not ours to give away: the new file stays the writer's own.
    }
    ::fchmod(fd, existing.st_mode & 07777);
}

WriteStatus replaceFile(const fs::path& shown, const fs::path& target, std::string_view bytes,
                        const struct stat* existing, bool unnamedAllowed, std::string& error) {
    TemporaryFile temporary(target);
    if (!temporary.open(unnamedAllowed))
        return failOpening(shown, errno, error);
    const int fd = temporary.fd();
    if (existing)
        keepOwnerAndMode(fd, *existing);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(WriteStatus::Failed, shown, errno, error);
    const bool wasUnnamed = temporary.unnamed();
    if (!temporary.putInPlace()) {
        const int placeErrno = errno;
        // No /proc to link an unnamed file through: write it again under a temporary name.
        if (wasUnnamed && placeErrno == ENOENT)
            return replaceFile(shown, target, bytes, existing, false, error);
        return failOpening(shown, placeErrno, error);
    }
    // The data is on disk already; a close that still reports an error is taken as a failure.
    if (!temporary.close() || !syncFolder(target))
        return fail(WriteStatus::Failed, shown, errno, error);
    return WriteStatus::Written;
}

// Where a write of a path lands, and what stands there.
struct Landing {
    enum class Kind { New, Regular, Straight };
    fs::path target; // the path with its links followed
    Kind kind = Kind::New;
    struct stat existing {};
};

// Follows the links of `path` and looks at what stands at the end: Written when the write may go
// on, otherwise the refusal or failure with its message in `error`.
WriteStatus findLanding(const fs::path& path, Landing& landing, std::string& error) {
    landing.target = path;
    int linkErrno = 0;
    if (!resolveLinks(landing.target, linkErrno)) {
        if (linkErrno != EPERM)
            return fail(WriteStatus::Refused, path, linkErrno, error);
        error = landing.target.string() + ": " + std::string(kForeignLinkMessage);
        return WriteStatus::Refused;
    }
    // lstat: a link planted at the target since it was resolved is refused below, not followed.
    // Putting the file in place renames over the name itself, which never follows a link.
    struct stat& existing = landing.existing;
    if (::lstat(landing.target.c_str(), &existing) != 0) {
        if (errno != ENOENT)
            return failOpening(path, errno, error);
        landing.kind = Landing::Kind::New;
        return WriteStatus::Written;
    }
    if (S_ISDIR(existing.st_mode))
        return fail(WriteStatus::Refused, path, EISDIR, error);
    if (S_ISLNK(existing.st_mode))
        return fail(WriteStatus::Refused, path, ELOOP, error);
    if (!S_ISREG(existing.st_mode)) {
        if (isForeignInSharedFolder(landing.target, existing)) {
            error = landing.target.string() + ": " + std::string(kForeignFileMessage);
            return WriteStatus::Refused;
        }
        landing.kind = Landing::Kind::Straight;
        return WriteStatus::Written;
    }
    // A file without any write permission is refused, also for root, who could write it anyway.
    if ((existing.st_mode & 0222) == 0 ||
        ::faccessat(AT_FDCWD, landing.target.c_str(), W_OK, AT_EACCESS))
        return fail(WriteStatus::Refused, path, EACCES, error);
    landing.kind = Landing::Kind::Regular;
    return WriteStatus::Written;
}

} // namespace

bool readWholeFile(const fs::path& path, std::string& contents, std::string& error) {
    contents.clear();
    errno = 0;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = systemError(path, errno);
        return false;
    }
    // One read when the size is known; the loop below takes whatever else there is.
    std::error_code sizeError;
    const auto size = fs::file_size(path, sizeError);
    if (!sizeError) {
        contents.resize(static_cast<std::size_t>(size));
        contents.resize(std::fread(contents.data(), 1, contents.size(), file.get()));
    }
    char buffer[1 << 16];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        contents.append(buffer, count);
    if (std::ferror(file.get())) {
        error = systemError(path, errno);
        return false;
    }
    return true;
}

WriteStatus writeOutputFile(const fs::path& path, std::string_view bytes, std::string& error) {
    Landing landing;
    if (const WriteStatus status = findLanding(path, landing, error);
        status != WriteStatus::Written)
        return status;
    if (landing.kind == Landing::Kind::Straight)
        return writeStraight(path, landing.target, landing.existing, bytes, error);
    return replaceFile(path, landing.target, bytes,
                       landing.kind == Landing::Kind::Regular ? &landing.existing : nullptr, true,
                       error);
}

// An OutputFile's bytes are sent on to the disk in pieces of this size.
constexpr off_t kSendToDiskBytes = off_t{8} << 20;

// What an OutputFile writes into: a named temporary beside the target, or the device itself. A
// named one, so that the file can be linked into place without /proc; a write killed half-way
// leaves it behind for the next write of the same file to clean up.
struct OutputFile::Stream {
    Landing landing;
    std::optional<TemporaryFile> temporary;
    int straightFd = -1;
    // Of a temporary: the bytes written, and how many of them the disk has been asked to take.
    off_t written = 0;
    off_t sent = 0;

    ~Stream() {
        if (straightFd >= 0)
            ::close(straightFd);
    }
    int fd() const { return temporary ? temporary->fd() : straightFd; }
};

OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {}
OutputFile::~OutputFile() = default;

WriteStatus OutputFile::open(std::string& error) {
    auto stream = std::make_unique<Stream>();
    if (const WriteStatus status = findLanding(path_, stream->landing, error);
        status != WriteStatus::Written)
        return status;
    const Landing& landing = stream->landing;
    if (landing.kind == Landing::Kind::Straight) {
        WriteStatus status = WriteStatus::Written;
        stream->straightFd = openStraight(path_, landing.target, landing.existing, status, error);
        if (stream->straightFd < 0)
            return status;
    } else {
        stream->temporary.emplace(landing.target);
        if (!stream->temporary->open(false))
            return failOpening(path_, errno, error);
        if (landing.kind == Landing::Kind::Regular)
            keepOwnerAndMode(stream->fd(), landing.existing);
    }
    stream_ = std::move(stream);
    return WriteStatus::Written;
}

bool OutputFile::write(std::string_view bytes) {
    if (!stream_ || writeErrno_ != 0)
        return false;
    if (!writeAll(stream_->fd(), bytes)) {
        writeErrno_ = errno != 0 ? errno : EIO;
        return false;
    }
    // The disk is asked to take a large file's bytes while it is written, so that the flush
    // before it is put in place waits only for the last of them (a failure shows there).
    Stream& stream = *stream_;
    stream.written += static_cast<off_t>(bytes.size());
    if (stream.temporary && stream.written - stream.sent >= kSendToDiskBytes) {
        ::sync_file_range(stream.fd(), stream.sent, stream.written - stream.sent,
                          SYNC_FILE_RANGE_WRITE);
        stream.sent = stream.written;
    }
    return true;
}

WriteStatus OutputFile::commit(std::string& error) {
    if (!stream_)
        return fail(WriteStatus::Failed, path_, EBADF, error);
    const std::unique_ptr<Stream> stream = std::move(stream_);
    if (writeErrno_ != 0)
        return fail(WriteStatus::Failed, path_, writeErrno_, error);
    if (!stream->temporary) {
        const int fd = std::exchange(stream->straightFd, -1);
        if (::close(fd) != 0)
            return fail(WriteStatus::Failed, path_, errno, error);
        return WriteStatus::Written;
    }
    TemporaryFile& temporary = *stream->temporary;
    if (::fsync(temporary.fd()) != 0)
        return fail(WriteStatus::Failed, path_, errno, error);
    if (!temporary.putInPlace())
        return failOpening(path_, errno, error);
    if (!temporary.close() || !syncFolder(stream->landing.target))
        return fail(WriteStatus::Failed, path_, errno, error);
    return WriteStatus::Written;
}

} // namespace kev
