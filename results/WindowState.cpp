#include "results/WindowState.h"

namespace kev {

bool WindowState::take(const RunRequest& request, const RunResult& run) {
    if (!run.ok())
        return false;
    for (const ClassResult& result : run.classes)
        VALTAB_[static_cast<std::size_t>(result.Kelas - 1)] = result.record;
    shown_ = Shown{request, run};
    return true;
}

} // namespace kev
