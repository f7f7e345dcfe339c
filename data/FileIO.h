// Whole-file reading, and the one writer of every file the programs write.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kev {

// Reads the whole file into `contents`. On failure returns false and puts the operating system's
// text, naming the file, into `error`.
bool readWholeFile(const std::filesystem::path& path, std::string& contents, std::string& error);

enum class WriteStatus {
    Written,
    // Nothing was written and nothing changed: the path is a folder or a file nobody may write,
    // or its folder does not exist or takes no new file.
    Refused,
    // The bytes could not all be written, flushed or put in place (a full disk, an I/O error).
    // A file that stood at the path is as it was, unless the path is a device.
    Failed,
};

// Why a symbolic link is not written through: it stands in a sticky folder that others may write
// (/tmp), and neither we nor the folder's owner made it.
inline constexpr std::string_view kForeignLinkMessage =
    "a symbolic link another user made in a shared folder; it is not followed";

// Why a FIFO, a device or a socket is not written into: it stands in such a folder, and neither
// we nor the folder's owner made it.
inline constexpr std::string_view kForeignFileMessage =
    "a FIFO or device another user made in a shared folder; nothing is written into it";

// Why a device, FIFO or socket was not written: what the open reached is not what was looked at.
inline constexpr std::string_view kReplacedWhileOpenedMessage =
    "it was replaced while it was being opened; nothing is written into it";

// Writes `bytes` to `path`, keeping what stands there:
// - a new path or a regular file: the bytes go to a temporary file in the same folder, which is
//   flushed to disk and renamed over the path only when complete, with the old file's permission
//   bits (and owner, where we may set it); the folder is flushed after the rename, so a power
//   loss leaves either the old file or the whole new one, never an empty or partial one;
// - a symbolic link: its final target is replaced that way, and the link stays; a link that the
//   kernel would not follow for us in a sticky, world-writable folder is refused;
// - a device, a pipe or a socket: written straight, nothing renamed; one in a sticky,
//   world-writable folder that neither we nor the folder's owner made is refused, as the kernel
//   refuses such FIFOs; it is opened without waiting and checked to be what was looked at, and a
//   FIFO without a reader yet is then waited for;
// - a folder, or a file without any write permission: refused.
// Only the temporaries of earlier killed writes of this very file, and only the caller's own, are
// cleaned up: at once when their writer ran on this host and no longer runs, else after a minute.
// On anything but Written, `error` names the file and gives the operating system's text.
WriteStatus writeOutputFile(const std::filesystem::path& path, std::string_view bytes,
                            std::string& error);

// A file written piece by piece, put in place as writeOutputFile puts its bytes, whole, when it is
// committed: an output whose writer is stopped or killed half-way leaves the path as it was.
class OutputFile {
public:
    explicit OutputFile(std::filesystem::path path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile(); // an uncommitted file is dropped

    // Refused as writeOutputFile refuses, or Failed, with the message in `error`.
    WriteStatus open(std::string& error);
    // False once a write has failed; commit then reports it.
    bool write(std::string_view bytes);
    // Puts the file in place (Written), or leaves the path as it was.
    WriteStatus commit(std::string& error);

private:
    struct Stream;
    std::filesystem::path path_;
    std::unique_ptr<Stream> stream_;
    int writeErrno_ = 0;
};

} // namespace kev
