/*
 * Reads a whole regular file into a string through POSIX calls, turning each failure into a
 * message that starts with the file and its folder. The file is opened first and then examined
 * through its descriptor, so the type and size checked belong to the very file that is read. Every
 * path after a successful open closes the descriptor.
 */
#include "data/DataFiles.h"

#include "data/Format.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kev {

std::string fileInFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    // A bare name has no parent path, so "a.csv" gives "a.csv in .".
    return path.filename().string() + " in " +
           (folder.empty() ? std::string(".") : folder.string());
}

bool readDataFile(const std::filesystem::path& path, std::string& contents, std::string& error) {
    const auto fail = [&](const std::string& reason) {
        error = fileInFolder(path) + ": " + reason;
        return false;
    };
    int fd = -1;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(std::strerror(errno));
    struct ::stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, because close may overwrite errno.
        const int reason = errno;
        ::close(fd);
        return fail(std::strerror(reason));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // Checked before the resize below, so that an oversized file costs no memory.
    if (size > kMaxDataFileBytes) {
        ::close(fd);
        return fail("larger than " + formatInt(static_cast<long long>(kMaxDataFileBytes >> 20), 0) +
                    " MiB (" + formatInt(static_cast<long long>(size), 0) +
                    " bytes); not a data file of this program");
    }
    contents.clear();
    contents.resize(static_cast<std::size_t>(size));
    std::size_t filled = 0;
    int readErrno = 0;
    // A file that grows while it is read is read up to the size it had.
    while (filled < contents.size()) {
        const ssize_t got = ::read(fd, contents.data() + filled, contents.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readErrno = errno;
        // Zero means the file ended early, having shrunk since fstat; the shorter contents then
        // count as success.
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    contents.resize(filled);
    if (readErrno != 0)
        return fail(std::strerror(readErrno));
    return true;
}

} // namespace kev
