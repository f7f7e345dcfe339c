#include "data/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace kev {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string systemError(const std::filesystem::path& path, int errorNumber) {
    return path.string() + ": " + std::strerror(errorNumber);
}

std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    std::random_device entropy;
    const auto suffix = (static_cast<unsigned long long>(entropy()) << 32) ^ entropy();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", suffix);
    auto temporary = path;
    temporary += std::string(".") + hex + ".tmp";
    return temporary;
}

} // namespace

bool readWholeFile(const std::filesystem::path& path, std::string& contents, std::string& error) {
    contents.clear();
    errno = 0;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = systemError(path, errno);
        return false;
    }
    // One read when the size is known; the loop below takes whatever else there is.
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (!sizeError) {
        contents.resize(static_cast<std::size_t>(size));
        contents.resize(std::fread(contents.data(), 1, contents.size(), file.get()));
    }
    char buffer[1 << 16];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        contents.append(buffer, count);
    if (std::ferror(file.get())) {
        error = systemError(path, errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error) {
    const auto temporary = temporarySibling(path);
    errno = 0;
    // "x": never follow or reuse a file that already stands under the temporary name.
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (!file) {
        error = systemError(path, errno);
        return false;
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = systemError(path, !written ? (writeErrno != 0 ? writeErrno : EIO)
                                           : (errno != 0 ? errno : EIO));
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        error = path.string() + ": " + renameError.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace kev
