/*
 * Replaces the shown run and its request together, only on success.
 */
#include "results/WindowState.h"

namespace kev {

bool WindowState::take(const RunRequest& request, const RunResult& run) {
    if (!run.ok())
        return false;
    shown_ = Shown{request, run};
    return true;
}

} // namespace kev
