// kevcalc's jobs: --job FILE gives the request that the options on the command line overlay,
// --save-job FILE keeps the run as a job, and --lang chooses the PDF report's language.
#pragma once

#include "cli/CommandLine.h"
#include "results/Job.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace kev {

struct JobOptions {
    std::optional<Job> job; // read from --job
    // The request of the run as typed: the job's, as the window takes a job (jobRunRequest, its
    // soil log classified unless --class, --soil or --csv gives the class instead), or a job's
    // defaults without one; the options given on the command line over it (overlayOptions). A
    // batch takes only the job's project block and language.
    SiteRequest request;
    std::optional<JobSoil> soil; // the soil log of the run, whole, for --save-job
    // What was read of standard input, --job's or --soil's file "-": the drawing program is
    // handed it, since standard input cannot be read twice.
    std::optional<std::string> standardInput;
};

// An option that gives one of a request's texts, and how it gives it.
struct SiteTextOption {
    std::optional<std::string> Options::*option;
    // Puts the option's value, as the command line has read and checked it, into the texts.
    void (*give)(SiteTexts& texts, const std::string& value);
    // Part of the site (its coordinates or its entered values), which options replace whole.
    bool site;
};

// How the options give their texts: as typed, into an entered value, as the class's or the risk
// category's index.
template <std::string SiteTexts::*text> void giveText(SiteTexts& texts, const std::string& value) {
    texts.*text = value;
}
template <std::string EnteredHazard::*text>
void giveEntered(SiteTexts& texts, const std::string& value) {
    if (!texts.entered)
        texts.entered.emplace();
    *texts.entered.*text = value;
}
void giveClass(SiteTexts& texts, const std::string& value);
void giveRisk(SiteTexts& texts, const std::string& value);
// A text of the request's ground-motion records: the suite's starts them; the others stand over
// the records of --records or of a job, and are left to kevcalc to refuse without them. The
// period and the range replace one another.
template <std::string MotionTexts::*text>
void giveMotion(SiteTexts& texts, const std::string& value) {
    if (text == &MotionTexts::suite && !texts.motions)
        texts.motions.emplace();
    if (!texts.motions)
        return;
    (*texts.motions).*text = value;
    if (text == &MotionTexts::period)
        texts.motions->range.clear();
    if (text == &MotionTexts::range)
        texts.motions->period.clear();
}

// The options that give a request's texts: the one list that overlays them on a job's request
// (overlayOptions).
inline constexpr SiteTextOption kSiteTextOptions[] = {
    {&Options::lon, giveText<&SiteTexts::lonText>, true},
    {&Options::lat, giveText<&SiteTexts::latText>, true},
    {&Options::ss, giveEntered<&EnteredHazard::Ss>, true},
    {&Options::s1, giveEntered<&EnteredHazard::S1>, true},
    {&Options::tl, giveEntered<&EnteredHazard::TL>, true},
    {&Options::pga, giveEntered<&EnteredHazard::PGA>, true},
    {&Options::place, giveText<&SiteTexts::placeText>, false},
    {&Options::tmax, giveText<&SiteTexts::tmaxText>, false},
    {&Options::siteClass, giveClass, false},
    {&Options::risk, giveRisk, false},
    {&Options::records, giveMotion<&MotionTexts::suite>, false},
    {&Options::period, giveMotion<&MotionTexts::period>, false},
    {&Options::periodRange, giveMotion<&MotionTexts::range>, false},
    {&Options::periods, giveMotion<&MotionTexts::periods>, false},
    {&Options::damping, giveMotion<&MotionTexts::damping>, false},
    {&Options::recordsOut, giveMotion<&MotionTexts::recordsOut>, false},
    {&Options::recordFormat, giveMotion<&MotionTexts::recordFormat>, false},
    {&Options::matchTolerance, giveMotion<&MotionTexts::matchTolerance>, false},
    {&Options::matchIterations, giveMotion<&MotionTexts::matchIterations>, false},
};

// `texts` with the options given over them: each option given replaces its text, and an option
// of the site replaces the site whole (its coordinates and its entered values).
SiteTexts overlayOptions(const Options& options, SiteTexts texts);

// Whether the request `texts` (overlaid by `options`) has both coordinates: given as options, or
// kept from the job (whose empty texts give none) when no option of the site is given.
bool coordinatesGiven(const Options& options, const SiteTexts& texts);

// How messages name standard input, which "-" stands for as --job's and --soil's file.
inline constexpr const char* kStandardInputName = "standard input";

// Reads the input file `path` whole as readDataFile does; "-" reads standard input to its end,
// up to the same size. On failure returns false with the message in `error`.
bool readInputFile(const std::string& path, std::string& contents, std::string& error);

// Reads --job and --lang into `jobOptions`, and makes its request: the job's (or a job's
// defaults) with the options given over it (overlayOptions); a soil log of the job stands for its
// class unless --class or --soil is given. A batch (--csv) takes only the job's project block and
// language. Returns kExitSuccess, or the exit code of a job file that cannot be read or is
// refused, with the message on `err`.
int applyJobOptions(const Options& options, JobOptions& jobOptions, std::ostream& err);

// Keeps the soil log given with --soil, named `logName` and read as `text`, whole for --save-job.
// A log longer than a job holds is refused before anything is written: kExitSuccess, or
// kExitUsage with the message on `err`.
int keepSoilLogForJob(const Options& options, JobOptions& jobOptions, const std::string& logName,
                      const std::string& text, std::ostream& err);

// Refuses the job --save-job would write when its file would be refused as it is read back (see
// jobSaveRefusal), before anything is written: kExitSuccess, or kExitUsage with the message on
// `err`.
int checkJobToSave(const Options& options, const JobOptions& jobOptions, const SiteRequest& request,
                   std::ostream& err);

// Writes the job of a completed run to --save-job's file, with the factors of its ground-motion
// records when `run` scaled them; the exit code, with a message on `err`.
int saveJob(const Options& options, const JobOptions& jobOptions, const SiteRequest& request,
            std::ostream& err, const RunResult* run = nullptr);

} // namespace kev
