/*
 * Finds the drawing program from the path of the running executable and replaces the process by it
 * with the same arguments, so control comes back to the caller only with a text that says why this
 * failed.
 */
#include "cli/DrawingProgram.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace kev {

std::vector<std::filesystem::path> drawingProgramCandidates(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    return {folder / KEV_DRAWING_PROGRAM_FILE,
            (folder / KEV_DRAWING_INSTALLED_DIR / KEV_DRAWING_PROGRAM_FILE).lexically_normal()};
}

std::string handOverToDrawingProgram(const std::vector<std::string>& args) {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure)
        return "the chart and PDF program cannot be found: /proc/self/exe: " + failure.message();
    const std::vector<std::filesystem::path> candidates = drawingProgramCandidates(program);
    for (const std::filesystem::path& candidate : candidates) {
        // The first regular file wins. The overload with an error_code returns false for a missing
        // folder instead of throwing, so that counts as absent too.
        if (!std::filesystem::is_regular_file(candidate, failure))
            continue;
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(candidate.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        // execv needs the closing null. The pointers stay good because `args` and `candidates`
        // outlive the call.
        argv.push_back(nullptr);
        ::execv(candidate.c_str(), argv.data());
        return "the chart and PDF program " + candidate.string() +
               " cannot be started: " + std::strerror(errno);
    }
    return "the chart and PDF program is not installed: no " + candidates.front().string() +
           " nor " + candidates.back().string();
}

} // namespace kev
