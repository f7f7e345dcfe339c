// Whole-file reading, and the one writer of every file the programs write.
#pragma once

#include <filesystem>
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

// Writes `bytes` to `path`, keeping what stands there:
// - a new path or a regular file: the bytes go to a temporary file in the same folder, which is
//   flushed to disk and renamed over the path only when complete, with the old file's permission
//   bits (and owner, where we may set it); the folder is flushed after the rename, so a power
//   loss leaves either the old file or the whole new one, never an empty or partial one;
// - a symbolic link: its final target is replaced that way, and the link stays;
// - a device, a pipe or a socket: written straight, nothing renamed;
// - a folder, or a file without any write permission: refused.
// On anything but Written, `error` names the file and gives the operating system's text.
WriteStatus writeOutputFile(const std::filesystem::path& path, std::string_view bytes,
                            std::string& error);

} // namespace kev
