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

// Calls `onLine` with every line of `text`, without its line end. Lines end with LF, CR LF or a
// lone CR; a final line without a line end is still a line, an empty text has no lines.
template <typename OnLine> void forEachLine(std::string_view text, OnLine&& onLine) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            onLine(text.substr(start));
            return;
        }
        onLine(text.substr(start, end - start));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

} // namespace kev
