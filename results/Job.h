// A job: everything a run needs and what its PDF report prints, as one value that is saved to and
// read from a JSON file (".kevjob"). The window and kevcalc read and write it through this codec
// only; cli/kevcalc-job.schema.json describes the file.
#pragma once

#include "data/Format.h"
#include "data/IntegritySums.h"
#include "results/CalculationRun.h"
#include "results/ProjectBlock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The file's kind and the newest version this program reads and writes.
inline constexpr const char* kJobFormat = "kev2021-job";
inline constexpr int kJobVersion = 1;
// The extension of a job file, without the dot.
inline constexpr const char* kJobExtension = "kevjob";

// The longest soil log a job holds, in bytes of the file's UTF-8: a longer one is refused when
// a job is read, and so when it would be saved.
inline constexpr std::size_t kJobSoilLogBytes = std::size_t{1} << 20;

// The soil log a class came from, whole: a job needs no other file.
struct JobSoil {
    std::string name; // the log's name as the user gave it
    std::string log;  // the log's CSV text (seismic/SoilLog.h)
    bool extendLastLayer = false;
    bool operator==(const JobSoil&) const = default;
};

// A job's request before anything is typed: Tmax at its default and class SE, as the window opens.
inline SiteTexts untypedSite() {
    SiteTexts site;
    site.tmaxText = formatShortest(kDefaultTmax);
    site.classIndex = kClassSE;
    return site;
}

// A request as typed and its project block: what a run needs beyond the grid, and what its PDF
// report prints.
struct Job {
    // The request as typed: the site, the place's name, Tmax, the class (0 all, 1 SA to 5 SE, as
    // the site-class list), the risk category and the entered values. A run takes it whole.
    SiteTexts site = untypedSite();
    // The project block and the PDF report's language. A run takes it whole.
    ProjectPrint print;
    std::optional<JobSoil> soil; // the class came from this log
    // The grid the job was saved with: its name and digest (hex). Empty for entered values.
    std::string gridName;
    std::string gridDigest;
    bool mcer = false; // the chart shows the MCER curves too
    // The factors of the request's ground-motion records as they were last scaled.
    std::vector<MotionFactor> motionFactors;
    // The program that wrote the file, as read; written as this program.
    std::string program;
    bool operator==(const Job&) const = default;
};

// The job as its file holds it: UTF-8 JSON, ending in a line end.
std::string jobFileText(const Job& job);

// A job read from its file. Nothing is set when the file is refused; `error` then names the field
// ("site.lon", ...) and what is wrong with it.
struct JobRead {
    std::optional<Job> job;
    std::string error;
    bool ok() const { return job.has_value(); }
};
JobRead readJobFile(std::string_view text);

// Why a job cannot hold `soil` (a log longer than kJobSoilLogBytes); empty when it can.
std::string jobSoilRefusal(const JobSoil& soil);

// Why `job` cannot be saved: what its file would be refused for when read back (a text longer
// than the reader takes, a soil log longer than a job holds, a Tmax or entered values out of
// range); empty when it can be saved. The window and kevcalc ask before they write a job.
std::string jobSaveRefusal(const Job& job);

// The class of a job's soil log, classified again; nothing, with the message in `error`, when it
// cannot be.
std::optional<SoilClassSource> classifyJobSoil(const JobSoil& soil, std::string& error);

// The run request of a job: its typed request whole, the soil log classified again (its class in
// place of the typed one), and its project block and language for the PDF. Nothing, with the
// message in `error`, when the log cannot be classified. `grid` is the grid the run reads.
std::optional<SiteRequest> jobRunRequest(const Job& job, const GridIdentity& grid,
                                         std::string& error);

// The job of a request: its typed request, project block and language whole, and the chart
// choice; a soil log must be given whole, as the request holds only its classification.
Job jobOfRequest(const SiteRequest& request, const std::optional<JobSoil>& soil, bool mcer);

// The longest texts of a job's records: the suite's and the folder's paths, a list of periods.
inline constexpr std::size_t kJobPathBytes = 4096;

// What a run of `job` on `grid` must say before its results when the grid differs from the one
// the job was saved with; empty when it is the same, or the job names none, or the run takes
// entered values.
std::string gridMismatchMessage(const Job& job, const GridIdentity& grid);

// The site-class codes of a job file: "all", "SA", "SBC", "SC", "SD", "SE" for 0 to 5; -1 for any
// other text.
int jobClassIndex(std::string_view code);
std::string_view jobClassCode(int classIndex);

} // namespace kev
