#include "results/WindowSession.h"

namespace kev {

bool WindowSession::take(const SiteRequest& request, const RunResult& run) {
    if (!run.ok()) {
        refuse();
        return false;
    }
    shown_ = Shown{request, run};
    refused_ = false;
    return true;
}

void WindowSession::refuse() {
    shown_.reset();
    refused_ = true;
}

bool WindowSession::showsResultsOf(const SiteTexts& onScreen) const {
    if (!shown_)
        return !refused_;
    // A class text that named no entry asked for all classes, and the box then says so.
    SiteTexts answered = shown_->request;
    answered.classIndex = shown_->run.Kelas;
    return answered == onScreen;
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
