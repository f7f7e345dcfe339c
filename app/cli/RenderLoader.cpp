/*
 * Finds the rendering module from the path of the running executable, opens it with dlopen and
 * keeps its one entry function, through which every later render goes. A RenderModule exists only
 * after load has resolved that entry, so render calls it without a null test. Failures come back
 * as text in `error`.
 */
#include "RenderLoader.h"

#include "data/Version.h"

#include <dlfcn.h>

#include <system_error>

namespace kev {

std::vector<std::filesystem::path> renderModuleCandidates(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    // The order is the search order in load. lexically_normal folds any ".." in the text of the
    // path alone, without reading the disk.
    return {folder / KEV_RENDER_MODULE_FILE,
            (folder / KEV_RENDER_INSTALLED_DIR / KEV_RENDER_MODULE_FILE).lexically_normal()};
}

std::optional<RenderModule> RenderModule::load(std::string& error) {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "the chart and PDF module cannot be found: /proc/self/exe: " + failure.message();
        return std::nullopt;
    }
    const std::vector<std::filesystem::path> candidates = renderModuleCandidates(program);
    for (const std::filesystem::path& candidate : candidates) {
        // A candidate that is absent or cannot be examined is passed over without an exception.
        // The first regular file decides: if it fails to load, the next is not tried.
        if (!std::filesystem::is_regular_file(candidate, failure))
            continue;
        // Loaded once and kept: the Qt libraries it brings are never unloaded.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // Read once into a variable, because dlerror clears its message when called.
            const char* reason = ::dlerror();
            error = "the chart and PDF module cannot be loaded: " +
                    std::string(reason ? reason : candidate.string());
            return std::nullopt;
        }
        void* entry = ::dlsym(module, kRenderEntryName);
        if (!entry) {
            error = "the chart and PDF module " + candidate.string() + " has no entry point";
            return std::nullopt;
        }
        return RenderModule(reinterpret_cast<RenderEntry>(entry));
    }
    error = "the chart and PDF module is not installed: no " + candidates.front().string() +
            " nor " + candidates.back().string();
    return std::nullopt;
}

bool RenderModule::render(RenderKind kind, int width, int height, const RunRequest& request,
                          const RunResult& run, std::string& bytes, std::string& error) const {
    // Receives the rendered bytes on success and the reason on failure, so `bytes` stays untouched
    // when the entry returns nonzero.
    std::string delivered;
    RenderJob job;
    job.layout = kRenderLayout;
    job.version = kVersion;
    job.kind = kind;
    job.width = width;
    job.height = height;
    job.request = &request;
    job.run = &run;
    job.context = &delivered;
    // Captures nothing, so the string travels through `context`. assign copies the data and
    // replaces any earlier delivery.
    job.deliver = [](void* context, const char* data, std::size_t size) {
        static_cast<std::string*>(context)->assign(data, size);
    };
    if (entry_(&job) != 0) {
        error = delivered;
        return false;
    }
    bytes = std::move(delivered);
    return true;
}

} // namespace kev
