// Reading the program's data files: regular files of a sane size, each error naming the file and
// its folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kev {

// The exit codes of both programs for a data file: one that fails its check, one that cannot be
// read (kevcalc gives the second for its other input errors too).
inline constexpr int kExitDataIntegrity = 1;
inline constexpr int kExitDataUnreadable = 2;

// The largest data file read: the shipped grid files are 4.5 and 1.4 MB.
inline constexpr std::uint64_t kMaxDataFileBytes = std::uint64_t{64} << 20;

// "NAME in FOLDER": how every data error names its file.
std::string fileInFolder(const std::filesystem::path& path);

// Reads the data file at `path` whole. A FIFO, device or folder is refused at once, without
// waiting for a writer, and so is a file above kMaxDataFileBytes, before anything is read. On
// failure returns false with `error` naming the file, its folder and the reason.
bool readDataFile(const std::filesystem::path& path, std::string& contents, std::string& error);

} // namespace kev
