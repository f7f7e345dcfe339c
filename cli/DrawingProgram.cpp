#include "cli/DrawingProgram.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kev {

namespace {

// Puts `text` in place of standard input: a file in memory, read from its start, which the
// program started next inherits. An empty text when it is in place, else the reason it is not.
std::string replaceStandardInput(const std::string& text) {
    const int file = ::memfd_create("kevcalc standard input", MFD_CLOEXEC);
    if (file < 0)
        return std::strerror(errno);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = ::write(file, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            const int reason = errno;
            ::close(file);
            return std::strerror(reason);
        }
        written += static_cast<std::size_t>(put);
    }
    if (::lseek(file, 0, SEEK_SET) != 0) {
        const int reason = errno;
        ::close(file);
        return std::strerror(reason);
    }
    if (file == STDIN_FILENO) // standard input was closed: the file took its number
        return ::fcntl(file, F_SETFD, 0) == 0 ? std::string() : std::strerror(errno);
    // The copy made by dup2 shares the file's offset and is not closed on exec.
    if (::dup2(file, STDIN_FILENO) < 0) {
        const int reason = errno;
        ::close(file);
        return std::strerror(reason);
    }
    ::close(file);
    return {};
}

} // namespace

std::vector<std::filesystem::path> drawingProgramCandidates(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    return {folder / KEV_DRAWING_PROGRAM_FILE,
            (folder / KEV_DRAWING_INSTALLED_DIR / KEV_DRAWING_PROGRAM_FILE).lexically_normal()};
}

std::string handOverToDrawingProgram(const std::vector<std::string>& args,
                                     const std::optional<std::string>& standardInput) {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure)
        return "the chart and PDF program cannot be found: /proc/self/exe: " + failure.message();
    const std::vector<std::filesystem::path> candidates = drawingProgramCandidates(program);
    for (const std::filesystem::path& candidate : candidates) {
        if (!std::filesystem::is_regular_file(candidate, failure))
            continue;
        if (standardInput)
            if (const std::string reason = replaceStandardInput(*standardInput); !reason.empty())
                return "the chart and PDF program " + candidate.string() +
                       " cannot be given what was read of standard input: " + reason;
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(candidate.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(candidate.c_str(), argv.data());
        return "the chart and PDF program " + candidate.string() +
               " cannot be started: " + std::strerror(errno);
    }
    return "the chart and PDF program is not installed: no " + candidates.front().string() +
           " nor " + candidates.back().string();
}

} // namespace kev
