#include "cli/JobOptions.h"

#include "cli/FileOutputs.h"
#include "cli/Kevcalc.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "data/Format.h"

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
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::string(kStandardInputName) + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0)
            return true;
        if (contents.size() + static_cast<std::size_t>(got) > kMaxDataFileBytes) {
            error = std::string(kStandardInputName) + ": larger than " +
                    std::to_string(kMaxDataFileBytes >> 20) +
                    " MiB; not a data file of this program";
            return false;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

int applyJobOptions(Options& options, JobOptions& jobOptions, std::ostream& err) {
    if (options.job == "-" && (options.soil == "-" || options.csv == "-")) {
        err << "kevcalc: --job - and " << (options.soil ? "--soil" : "--csv")
            << " - cannot both read standard input\n";
        return kExitUsage;
    }
    if (options.job) {
        std::string text;
        std::string error;
        if (!readInputFile(*options.job, text, error)) {
            err << "kevcalc: " << error << '\n';
            return kExitUsage;
        }
        JobRead read = readJobFile(text);
        if (!read.ok()) {
            err << "kevcalc: " << (*options.job == "-" ? kStandardInputName : *options.job) << ": "
                << read.error << '\n';
            return kExitUsage;
        }
        jobOptions.job = std::move(read.job);
    }
    const Job* job = jobOptions.job ? &*jobOptions.job : nullptr;
    if (job) {
        Job taken = *job;
        if (options.siteClass || options.soil || options.csv)
            taken.soil.reset(); // its class is not asked for
        std::string error;
        jobOptions.request = jobRunRequest(taken, shippedGridIdentity(), error);
        if (!jobOptions.request) {
            err << "kevcalc: " << (*options.job == "-" ? kStandardInputName : *options.job) << ": "
                << error << '\n';
            return kExitUsage;
        }
        jobOptions.print = jobOptions.request->print;
    }
    // --lang (id or en: the command line was checked as it was read) replaces the language of the
    // job, which readJobFile checked.
    if (options.lang)
        jobOptions.print.language =
            *options.lang == "en" ? ReportLanguage::English : ReportLanguage::Indonesian;
    if (!job || options.csv)
        return kExitSuccess;
    const SiteTexts& typed = *jobOptions.request;
    const auto fill = [](std::optional<std::string>& option, const std::string& value) {
        if (!option && !value.empty())
            option = value;
    };
    // Entered values given on the command line replace the job's whole, and so does a site.
    bool siteGiven = false;
    for (const EnteredOption& entered : kEnteredOptions)
        siteGiven = siteGiven || options.*entered.option;
    for (const SiteTextOption& text : kSiteTextOptions)
        siteGiven = siteGiven || (text.site && options.*text.option);
    for (const SiteTextOption& text : kSiteTextOptions)
        if (!text.site || !siteGiven)
            fill(options.*text.option, typed.*text.text);
    if (typed.entered && !siteGiven)
        for (const EnteredOption& entered : kEnteredOptions)
            fill(options.*entered.option, *typed.entered.*entered.text);
    if (typed.risk)
        fill(options.risk, std::string(riskCategoryName(*typed.risk)));
    if (!options.siteClass && !options.soil) {
        if (job->soil)
            jobOptions.soil = job->soil;
        else
            options.siteClass = std::string(jobClassCode(typed.classIndex));
    }
    return kExitSuccess;
}

SiteTexts textsOfOptions(const Options& options, bool entered) {
    SiteTexts texts;
    texts.tmaxText = formatShortest(kDefaultTmax);
    for (const SiteTextOption& text : kSiteTextOptions)
        if (options.*text.option)
            texts.*text.text = *(options.*text.option);
    if (entered) {
        texts.entered.emplace();
        for (const EnteredOption& value : kEnteredOptions)
            if (options.*value.option)
                *texts.entered.*value.text = *(options.*value.option);
    }
    if (options.records) {
        texts.motions.emplace();
        for (const MotionOption& motion : kMotionOptions)
            if (options.*motion.option)
                *texts.motions.*motion.text = *(options.*motion.option);
        texts.motions->match = options.match;
    }
    return texts;
}

int keepSoilLogForJob(const Options& options, JobOptions& jobOptions, const std::string& logName,
                      const std::string& text, std::ostream& err) {
    if (!options.saveJob)
        return kExitSuccess;
    JobSoil soil{logName, text, options.extendLastLayer};
    if (const std::string refusal = jobSoilRefusal(soil); !refusal.empty()) {
        err << "kevcalc: --save-job " << *options.saveJob << ": " << refusal
            << "; the job is not saved\n";
        return kExitUsage;
    }
    jobOptions.soil = std::move(soil);
    return kExitSuccess;
}

namespace {

Job jobToSave(const JobOptions& jobOptions, const SiteRequest& request) {
    return jobOfRequest(request, request.soil ? jobOptions.soil : std::nullopt,
                        jobOptions.job && jobOptions.job->mcer);
}

} // namespace

int checkJobToSave(const Options& options, const JobOptions& jobOptions, const SiteRequest& request,
                   std::ostream& err) {
    if (!options.saveJob)
        return kExitSuccess;
    if (const std::string refusal = jobSaveRefusal(jobToSave(jobOptions, request));
        !refusal.empty()) {
        err << "kevcalc: --save-job " << *options.saveJob << ": " << refusal
            << "; the job is not saved\n";
        return kExitUsage;
    }
    return kExitSuccess;
}

int saveJob(const Options& options, const JobOptions& jobOptions, const SiteRequest& request,
            std::ostream& err) {
    if (!options.saveJob)
        return kExitSuccess;
    const Job job = jobToSave(jobOptions, request);
    std::string error;
    const WriteStatus status = writeOutputFile(*options.saveJob, jobFileText(job), error);
    return status == WriteStatus::Written ? kExitSuccess : writeExitCode(status, error, err);
}

} // namespace kev
