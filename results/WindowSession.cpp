#include "results/WindowSession.h"

namespace kev {

bool WindowSession::take(const SiteRequest& request, const RunResult& run) {
    if (!run.ok())
        return false;
    shown_ = Shown{request, run};
    return true;
}

bool JobState::change() {
    if (applying_)
        return false;
    modified_ = true;
    closeAsked_ = false;
    return true;
}

void JobState::setProject(const ProjectBlock& project) {
    project_ = project;
}

void JobState::savedAs(const std::string& path) {
    path_ = path;
    modified_ = false;
}

} // namespace kev
