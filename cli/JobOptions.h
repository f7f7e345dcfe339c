// kevcalc's jobs: --job FILE fills in what the command line leaves out, --save-job FILE keeps the
// run as a job, and --lang chooses the PDF report's language.
#pragma once

#include "cli/CommandLine.h"
#include "results/Job.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace kev {

struct JobOptions {
    std::optional<Job> job; // read from --job
    // The job's run request, as the window takes a job (jobRunRequest): its soil log classified
    // unless --class, --soil or --csv gives the class instead.
    std::optional<SiteRequest> request;
    std::optional<JobSoil> soil; // the soil log of the run, whole, for --save-job
    ReportPrint print;           // the PDF's project block and language
};

// The options that give a request's texts, each with the text it gives: the one list that fills
// the options a job leaves out (applyJobOptions) and makes the request of the options
// (requestOfOptions). `site`: part of the site, which options replace whole.
struct SiteTextOption {
    std::optional<std::string> Options::*option;
    std::string SiteTexts::*text;
    bool site;
};
inline constexpr SiteTextOption kSiteTextOptions[] = {
    {&Options::lon, &SiteTexts::lonText, true},
    {&Options::lat, &SiteTexts::latText, true},
    {&Options::place, &SiteTexts::placeText, false},
    {&Options::tmax, &SiteTexts::tmaxText, false},
};
// The options of entered hazard values, each with the value it gives; part of the site.
struct EnteredOption {
    std::optional<std::string> Options::*option;
    std::string EnteredHazard::*text;
};
inline constexpr EnteredOption kEnteredOptions[] = {
    {&Options::ss, &EnteredHazard::Ss},
    {&Options::s1, &EnteredHazard::S1},
    {&Options::tl, &EnteredHazard::TL},
    {&Options::pga, &EnteredHazard::PGA},
};

// The options of a suite of ground-motion records, each with the text it gives; --records sets
// the suite itself.
struct MotionOption {
    std::optional<std::string> Options::*option;
    std::string MotionTexts::*text;
};
inline constexpr MotionOption kMotionOptions[] = {
    {&Options::records, &MotionTexts::suite},
    {&Options::period, &MotionTexts::period},
    {&Options::periodRange, &MotionTexts::range},
    {&Options::periods, &MotionTexts::periods},
    {&Options::damping, &MotionTexts::damping},
    {&Options::recordsOut, &MotionTexts::recordsOut},
    {&Options::recordFormat, &MotionTexts::recordFormat},
    {&Options::matchTolerance, &MotionTexts::matchTolerance},
    {&Options::matchIterations, &MotionTexts::matchIterations},
};

// The request's texts as the options give them: Tmax's default when --tmax is not given, entered
// values when `entered`, records with --records. The class and the risk category are the plan's,
// read from their options.
SiteTexts textsOfOptions(const Options& options, bool entered);

// How messages name standard input, which "-" stands for as --job's and --soil's file.
inline constexpr const char* kStandardInputName = "standard input";

// Reads the input file `path` whole as readDataFile does; "-" reads standard input to its end,
// up to the same size. On failure returns false with the message in `error`.
bool readInputFile(const std::string& path, std::string& contents, std::string& error);

// Reads --job and --lang into `jobOptions` and fills the options the command line does not give
// from the job: the site or the entered values, the class, the risk category and Tmax; a soil log
// of the job stands for its class unless --class or --soil is given. A batch (--csv) takes only
// the job's project block and language. Returns kExitSuccess, or the exit code of a job file that
// cannot be read or is refused, with the message on `err`.
int applyJobOptions(Options& options, JobOptions& jobOptions, std::ostream& err);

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

// Writes the job of a completed run to --save-job's file; the exit code, with a message on `err`.
int saveJob(const Options& options, const JobOptions& jobOptions, const SiteRequest& request,
            std::ostream& err);

} // namespace kev
