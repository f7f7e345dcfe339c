// Whole-file reading and writing for the data files and the tool's outputs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kev {

// Reads the whole file into `contents`. On failure returns false and puts the operating system's
// text, naming the file, into `error`.
bool readWholeFile(const std::filesystem::path& path, std::string& contents, std::string& error);

// Writes `bytes` to a new file in the folder of `path` and renames it into place, so that a
// failed or interrupted write never leaves a partial file under the final name and never destroys
// an existing one. On failure the temporary file is removed, false is returned and `error` names
// the file and the operating system's text.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error);

} // namespace kev
