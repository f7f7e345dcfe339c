// What the window keeps while it is open, as one value without widgets, and its rules: the data
// it loaded, the run it shows with the request that run answers, and the job with its mark of
// unsaved changes.
#pragma once

#include "data/GridLoader.h"
#include "data/PlaceTable.h"
#include "results/CalculationRun.h"
#include "results/ProjectBlock.h"

#include <optional>
#include <string>
#include <vector>

namespace kev {

// The place table and the hazard grid, as the window's start loaded them.
struct LoadedData {
    HazardGrid TABVAL;
    PlaceTable TABKOTA;
    std::vector<std::string> placeList;  // the texts of the place list's entries, UTF-8
    std::vector<std::string> placeNames; // the place name of each entry, shown by a run
    // Whether the whole grid loaded; runs from the grid are refused otherwise, with the error of
    // the data file that stopped the loading.
    bool gridLoaded = false;
    std::string gridLoadFailure;
};

// The job the window holds: its file, its project block and whether it has changed since it was
// saved or opened.
class JobState {
public:
    const std::string& path() const { return path_; }
    const ProjectBlock& project() const { return project_; }
    bool modified() const { return modified_; }
    // A change of the run's input or the project. Ignored while a job is being applied to the
    // window, which changes the controls but not the job. Returns whether it was taken.
    bool change();
    void setProject(const ProjectBlock& project);
    // The job was saved to, or opened from, `path`: nothing unsaved is left.
    void savedAs(const std::string& path);
    // Applying a job: the controls it sets are no changes of the job.
    void beginApplying() { applying_ = true; }
    void endApplying() { applying_ = false; }
    // Closing asks about unsaved changes once; a change after the answer asks again.
    bool closeNeedsAsking() const { return modified_ && !closeAsked_; }
    void closeAsked() { closeAsked_ = true; }

private:
    std::string path_;
    ProjectBlock project_;
    bool modified_ = false;
    bool applying_ = false;
    bool closeAsked_ = false;
};

class WindowSession {
public:
    // Takes the outcome of a run. An accepted run becomes the run shown (result boxes, report,
    // chart): its classes are the only per-class values the window keeps. A refused one clears
    // the run shown, which answered another input. Returns whether the run was accepted.
    bool take(const SiteRequest& request, const RunResult& run);
    // An input refused before it is run (class SF chosen): the run shown is cleared.
    void refuse();
    // Whether the results on screen belong to `onScreen`, the input the controls hold now: the
    // request of the run shown has these texts, with the class box on the class the run computed.
    // Before the first run nothing is shown and nothing is owed; after a refusal nothing belongs
    // to any input until a run is accepted.
    bool showsResultsOf(const SiteTexts& onScreen) const;

    // The run the window shows; null before the first accepted run and after a refusal. A redraw at
    // another size draws this run, whatever was asked since, so the chart never mixes the values of
    // one request with the class or Tmax of another.
    const RunResult* shownRun() const { return shown_ ? &shown_->run : nullptr; }
    // The request of the run shown: the place and coordinate texts are the chart's labels.
    const SiteRequest& labels() const { return shown_ ? shown_->request : kNoLabels; }

    LoadedData data;
    JobState job;

private:
    struct Shown {
        SiteRequest request;
        RunResult run;
    };
    static inline const SiteRequest kNoLabels{};
    std::optional<Shown> shown_;
    bool refused_ = false; // the last input was refused; nothing shown answers it
};

} // namespace kev
