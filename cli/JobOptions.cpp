/*
 * Settles what a run is asked for from a job and the command line, and writes the run back as a
 * job. applyJobOptions comes first: it starts from a job's defaults, puts the job of --job over
 * them and the typed options over both, and leaves the result in the JobOptions that the later
 * calls share. keepSoilLogForJob may then put the log of --soil there. Once the run has its
 * results, checkJobToSave tries the job before any file is written, and saveJob builds it again
 * with the run's factors and writes it.
 */
#include "cli/JobOptions.h"

#include "cli/FileOutputs.h"
#include "cli/Kevcalc.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "seismic/DesignCategory.h"
#include "seismic/SiteClass.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace kev {

bool readInputFile(const std::string& path, std::string& contents, std::string& error) {
    if (path != "-")
        return readDataFile(path, contents, error);
    contents.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A signal that interrupts the read is no failure: the read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::string(kStandardInputName) + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0)
            return true;
        // Tested before the append, so `contents` never grows past the limit; input of exactly
        // kMaxDataFileBytes is still taken.
        if (contents.size() + static_cast<std::size_t>(got) > kMaxDataFileBytes) {
            error = std::string(kStandardInputName) + ": larger than " +
                    std::to_string(kMaxDataFileBytes >> 20) +
                    " MiB; not a data file of this program";
            return false;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

void giveClass(SiteTexts& texts, const std::string& value) {
    // The command line takes no other words: readClassOptions refuses any other all the same.
    if (const std::optional<SiteClass> named = siteClassFromCode(value))
        texts.classIndex = static_cast<int>(*named);
}

void giveRisk(SiteTexts& texts, const std::string& value) {
    // As giveClass: readSiteOptions refuses any other word.
    if (const std::optional<RiskCategory> risk = riskCategoryFromText(value))
        texts.risk = risk;
}

namespace {

// Whether an option of the site is given.
bool siteOptionGiven(const Options& options) {
    for (const SiteTextOption& text : kSiteTextOptions)
        if (text.site && options.*text.option)
            return true;
    return false;
}

} // namespace

SiteTexts overlayOptions(const Options& options, SiteTexts texts) {
    // The clearing must come before the loop, since giveEntered keeps an entered block that is
    // already there. With --ss, --s1 and --tl over a job that has a PGA too, the job's PGA goes
    // and does not mix with the typed values.
    if (siteOptionGiven(options)) {
        texts.lonText.clear();
        texts.latText.clear();
        texts.entered.reset();
    }
    // The order of the list matters: --records comes before the other record options, which
    // giveMotion drops while there are no records to stand over.
    for (const SiteTextOption& text : kSiteTextOptions)
        if (options.*text.option)
            text.give(texts, *(options.*text.option));
    // --match stands over the records as the texts do; without it a job's own choice stays.
    if (options.match && texts.motions)
        texts.motions->match = true;
    return texts;
}

// One coordinate typed over a job is not completed from it: --lon alone gives false, as
// overlayOptions has cleared the job's latitude.
bool coordinatesGiven(const Options& options, const SiteTexts& texts) {
    if (siteOptionGiven(options))
        return options.lon && options.lat;
    return !texts.lonText.empty() && !texts.latText.empty();
}

int applyJobOptions(const Options& options, JobOptions& jobOptions, std::ostream& err) {
    // The first reader would take standard input to its end and leave nothing for the second.
    if (options.job == "-" &&
        (options.soil == "-" || options.csv == "-" || options.building == "-")) {
        err << "kevcalc: --job - and "
            << (options.soil == "-"  ? "--soil"
                : options.csv == "-" ? "--csv"
                                     : "--building")
            << " - cannot both read standard input\n";
        return kExitUsage;
    }
    static_cast<SiteTexts&>(jobOptions.request) = Job().site; // a job's defaults
    if (options.job) {
        std::string text;
        std::string error;
        if (!readInputFile(*options.job, text, error)) {
            err << "kevcalc: " << error << '\n';
            return kExitUsage;
        }
        JobRead read = readJobFile(text);
        if (*options.job == "-")
            jobOptions.standardInput = std::move(text);
        if (!read.ok()) {
            err << "kevcalc: " << (*options.job == "-" ? kStandardInputName : *options.job) << ": "
                << read.error << '\n';
            return kExitUsage;
        }
        // A copy, so that dropping the soil log here leaves the job kept below as it was read.
        Job taken = *read.job;
        if (options.siteClass || options.soil || options.csv)
            taken.soil.reset(); // its class is not asked for
        // The run's grid is not loaded yet; ToolRun::produce sets the identity of the one it
        // loads.
        std::optional<SiteRequest> request = jobRunRequest(taken, shippedGridIdentity(), error);
        if (!request) {
            err << "kevcalc: " << (*options.job == "-" ? kStandardInputName : *options.job) << ": "
                << error << '\n';
            return kExitUsage;
        }
        // With --csv the log was dropped above, so nothing is kept here.
        if (!options.siteClass && !options.soil)
            jobOptions.soil = taken.soil;
        jobOptions.job = std::move(read.job);
        if (options.csv) // a batch's rows are its sites
            jobOptions.request.print = request->print;
        else
            jobOptions.request = std::move(*request);
    }
    // --lang (id or en: the command line was checked as it was read) replaces the language of the
    // job, which readJobFile checked.
    if (options.lang)
        jobOptions.request.print.language =
            *options.lang == "en" ? ReportLanguage::English : ReportLanguage::Indonesian;
    // Only the SiteTexts part is assigned; what SiteRequest adds to it, such as the language just
    // set, stays.
    static_cast<SiteTexts&>(jobOptions.request) = overlayOptions(options, jobOptions.request);
    return kExitSuccess;
}

int keepSoilLogForJob(const Options& options, JobOptions& jobOptions, const std::string& logName,
                      const std::string& text, std::ostream& err) {
    if (!options.saveJob)
        return kExitSuccess;
    JobSoil soil{logName, text, options.extendLastLayer};
    // A refusal leaves jobOptions.soil untouched.
    if (const std::string refusal = jobSoilRefusal(soil); !refusal.empty()) {
        err << "kevcalc: --save-job " << *options.saveJob << ": " << refusal
            << "; the job is not saved\n";
        return kExitUsage;
    }
    jobOptions.soil = std::move(soil);
    return kExitSuccess;
}

namespace {

// `run` is null when the job is only being checked. Factors read from a job hold only for the
// records they were scaled for: if --period changes the job's period, the texts differ and the old
// factors are left out.
Job jobToSave(const JobOptions& jobOptions, const SiteRequest& request, const RunResult* run) {
    Job job = jobOfRequest(request, request.soil ? jobOptions.soil : std::nullopt,
                           jobOptions.job && jobOptions.job->mcer);
    // The records' factors as this run scaled them; a job read keeps its own otherwise.
    if (run && run->motions && run->motions->ok())
        job.motionFactors = motionFactors(*run->motions);
    else if (jobOptions.job && job.site.motions == jobOptions.job->site.motions)
        job.motionFactors = jobOptions.job->motionFactors;
    return job;
}

} // namespace

int checkJobToSave(const Options& options, const JobOptions& jobOptions, const SiteRequest& request,
                   std::ostream& err) {
    if (!options.saveJob)
        return kExitSuccess;
    if (const std::string refusal = jobSaveRefusal(jobToSave(jobOptions, request, nullptr));
        !refusal.empty()) {
        err << "kevcalc: --save-job " << *options.saveJob << ": " << refusal
            << "; the job is not saved\n";
        return kExitUsage;
    }
    return kExitSuccess;
}

int saveJob(const Options& options, const JobOptions& jobOptions, const SiteRequest& request,
            std::ostream& err, const RunResult* run) {
    if (!options.saveJob)
        return kExitSuccess;
    const Job job = jobToSave(jobOptions, request, run);
    std::string error;
    const WriteStatus status = writeOutputFile(*options.saveJob, jobFileText(job), error);
    return status == WriteStatus::Written ? kExitSuccess : writeExitCode(status, error, err);
}

} // namespace kev
