// A whole suite from reading its files to its scaled results, over worker threads, and the
// scaled records written out. Memory is bounded by a few records: each worker reads one record,
// computes its spectra and drops it before taking the next; writing reads each record again.
#pragma once

#include "motions/RecordReader.h"
#include "motions/RecordWriter.h"
#include "motions/RotD.h"
#include "motions/Suite.h"
#include "motions/SuiteScaling.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kev {

// Progress of a long work: called with the records done and the total, from any worker thread
// (one call at a time); returning false cancels. An empty function never cancels.
struct Progress {
    std::function<bool(int done, int total)> report;
};

struct SuiteRunOptions {
    double damping = kDefaultDamping;
    int threads = 0; // 0: the processors the program may run on
};

// One record's results, at the grid's periods, before scaling.
struct RecordResult {
    std::string id;
    std::vector<std::string> files;   // as the suite gives them
    double dt = 0.0;                  // s
    std::size_t npts = 0;             // samples (of the longer component)
    std::vector<double> componentPga; // g, per component
    double pga = 0.0;                 // g, the larger
    std::vector<double> rotd100;      // g, pairs only
    std::vector<double> rotd50;       // g, pairs only
    std::vector<double> spectrum;     // g, single components only

    // The spectrum the record is scaled by: RotD100, or the single component's.
    const std::vector<double>& scalingSpectrum() const {
        return rotd100.empty() ? spectrum : rotd100;
    }
};

enum class SuiteRunStatus { Done, Refused, Cancelled };

// Why a suite's run stopped: the suite's row and file, and the record's own error where a file
// was refused.
struct SuiteRunError {
    long long suiteLine = 0;
    std::string id;
    std::string file;                  // as the suite gives it; empty for the suite as a whole
    std::optional<RecordError> record; // the file's line and rule
    std::string message;               // the whole as a sentence
};

struct SuiteRunResult {
    SuiteRunStatus status = SuiteRunStatus::Done;
    std::vector<RecordResult> records; // in the suite's order
    SuiteScaling scaling;
    std::optional<SuiteRunError> error;
};

// Reads every record of the suite, computes its spectra at the grid's periods and scales the
// suite. The first refused record (in the suite's order) refuses the run; so do the two
// components of a pair with different time steps.
SuiteRunResult runSuite(const Suite& suite, const ScalingGrid& grid, const SuiteRunOptions& options,
                        const Progress& progress = {});

// The records of a suite's row read, with its id and each file as the suite gives it; the first
// error otherwise: a file refused, or the two components of a pair with different time steps.
std::optional<SuiteRunError> readSuiteEntry(const SuiteEntry& entry, std::vector<Record>& records);

// The worker threads for `work` records: `asked` where above 0, else the processors the program
// may run on; never more than the work, never fewer than one.
unsigned suiteWorkerCount(int asked, std::size_t work);

struct SuiteWriteResult {
    SuiteRunStatus status = SuiteRunStatus::Done;
    std::vector<std::filesystem::path> written; // in the suite's order, component 1 before 2
    std::optional<SuiteRunError> error;         // a record refused or a file not written
};

// Reads every record again and writes each component scaled by its factor into `folder` (which
// must exist) under recordFileName, through writeOutputFile. Refused before anything is written
// when a name is one of the suite's own files (as the example suite's are in its folder).
SuiteWriteResult writeScaledRecords(const Suite& suite, const SuiteRunResult& run,
                                    const std::filesystem::path& folder, RecordFormat format,
                                    const SuiteRunOptions& options, const Progress& progress = {});

} // namespace kev
