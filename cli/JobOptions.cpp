/*
 * Merges a job file into the options of the command line and writes a finished run back as a job.
 * applyJobOptions comes first, since the later steps read the options as it leaves them, and what
 * the command line gives wins over the job. keepSoilLogForJob then holds the text of a --soil log
 * in JobOptions, where saveJob finds it once the run has gone through.
 */
#include "cli/JobOptions.h"

#include "cli/FileOutputs.h"
#include "cli/Kevcalc.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"

#include <ostream>

namespace kev {

int applyJobOptions(Options& options, JobOptions& jobOptions, std::ostream& err) {
    if (options.job) {
        std::string text;
        std::string error;
        if (!readDataFile(*options.job, text, error)) {
            err << "kevcalc: " << error << '\n';
            return kExitUsage;
        }
        JobRead read = readJobFile(text);
        if (!read.ok()) {
            err << "kevcalc: " << *options.job << ": " << read.error << '\n';
            return kExitUsage;
        }
        jobOptions.job = std::move(read.job);
    }
    // Points into `jobOptions`, not into `read`, which is gone by now; null when there is no
    // --job.
    const Job* job = jobOptions.job ? &*jobOptions.job : nullptr;
    if (job) {
        jobOptions.print.withProject = true;
        jobOptions.print.project = job->project;
        jobOptions.print.language = job->language;
    }
    // Comes after the job's language is set, so that --lang overrides it.
    if (options.lang) {
        if (*options.lang != "id" && *options.lang != "en") {
            err << "kevcalc: unknown report language '" << *options.lang << "' (id or en)\n";
            return kExitUsage;
        }
        jobOptions.print.language =
            *options.lang == "en" ? ReportLanguage::English : ReportLanguage::Indonesian;
    }
    if (!job || options.csv)
        return kExitSuccess;
    // An empty text in the job leaves the option unset, so the default further on still applies.
    const auto fill = [](std::optional<std::string>& option, const std::string& value) {
        if (!option && !value.empty())
            option = value;
    };
    // Entered values given on the command line replace the job's whole, and so does a site.
    const bool siteGiven =
        options.lon || options.lat || options.ss || options.s1 || options.tl || options.pga;
    // One value is enough to keep the job's site out: --lon alone takes no latitude from the job,
    // so the two sources do not mix into a place nobody entered.
    if (!siteGiven) {
        fill(options.lon, job->lonText);
        fill(options.lat, job->latText);
        if (job->entered) {
            fill(options.ss, job->entered->Ss);
            fill(options.s1, job->entered->S1);
            fill(options.tl, job->entered->TL);
            fill(options.pga, job->entered->PGA);
        }
    }
    fill(options.place, job->placeText);
    fill(options.tmax, job->tmaxText);
    if (job->risk)
        fill(options.risk, std::string(riskCategoryName(*job->risk)));
    // The job's log goes into `jobOptions` because options.soil names a file to read, while the
    // job carries the log's text.
    if (!options.siteClass && !options.soil) {
        if (job->soil)
            jobOptions.soil = job->soil;
        else
            options.siteClass = std::string(jobClassCode(job->classIndex));
    }
    return kExitSuccess;
}

void keepSoilLogForJob(const Options& options, JobOptions& jobOptions) {
    if (!options.soil || !options.saveJob)
        return;
    std::string text;
    std::string error;
    // A failed read passes without a message here, as runTool reads the same file for its class
    // and reports the failure.
    if (readDataFile(*options.soil, text, error))
        jobOptions.soil = JobSoil{*options.soil, text, options.extendLastLayer};
}

int saveJob(const Options& options, const JobOptions& jobOptions, const RunRequest& request,
            std::ostream& err) {
    if (!options.saveJob)
        return kExitSuccess;
    // The log is saved only when the run took its class from one.
    Job job = jobOfRequest(request, request.soil ? jobOptions.soil : std::nullopt,
                           jobOptions.job && jobOptions.job->mcer);
    std::string error;
    const WriteStatus status = writeOutputFile(*options.saveJob, jobFileText(job), error);
    return status == WriteStatus::Written ? kExitSuccess : writeExitCode(status, error, err);
}

} // namespace kev
