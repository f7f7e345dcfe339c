// What the window keeps from one run to the next, as one value without widgets, and its rules.
#pragma once

#include "results/CalculationRun.h"

#include <array>
#include <optional>

namespace kev {

class WindowState {
public:
    // Takes the outcome of a run. An accepted run becomes the run shown (result boxes, report,
    // chart): its classes are the only per-class values the window keeps. A refused one
    // changes nothing shown. Returns whether the run was accepted.
    bool take(const RunRequest& request, const RunResult& run);

    // The run the window shows; null before the first accepted run. A redraw at another size
    // draws this run, whatever was asked since, so the chart never mixes the values of one
    // request with the class or Tmax of another.
    const RunResult* shownRun() const { return shown_ ? &shown_->run : nullptr; }
    // The place and coordinate texts of the run shown: the chart's labels.
    const RunRequest& labels() const { return shown_ ? shown_->request : kNoLabels; }

private:
    struct Shown {
        RunRequest request;
        RunResult run;
    };
    static inline const RunRequest kNoLabels{};
    std::optional<Shown> shown_;
};

} // namespace kev
