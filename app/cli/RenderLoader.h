// Loading the rendering module for kevcalc's --chart and --pdf, from the one place this build
// puts it.
#pragma once

#include "app/RenderModule.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kev {

// Where the module may stand, for the program at `program`: beside it (the build tree), then in
// the installed folder relative to it (<prefix>/lib/kev2021 for <prefix>/bin).
std::vector<std::filesystem::path> renderModuleCandidates(const std::filesystem::path& program);

class RenderModule {
public:
    // Loads the module of this process's program, found by the program's own path (never by the
    // environment or the command line); nothing, with the reason in `error`, when it cannot.
    static std::optional<RenderModule> load(std::string& error);

    // Renders `kind` of the run into `bytes`; false with the reason in `error`.
    bool render(RenderKind kind, int width, int height, const RunRequest& request,
                const RunResult& run, std::string& bytes, std::string& error) const;

private:
    explicit RenderModule(RenderEntry entry) : entry_(entry) {}
    RenderEntry entry_;
};

} // namespace kev
