/*
 * Spreads a suite's records over worker threads, first to turn each into spectra and scale them
 * together, later to write the scaled records. Both passes go through shareOut and read files
 * through readSuiteEntry; the first keeps results but no samples, so the second reads again.
 * Results need no lock: each index owns its slot in vectors sized beforehand, and the slots are
 * read after the threads have joined. Errors are then picked in the suite's order, so the one
 * reported does not hang on thread timing. Writing needs a finished run of the same suite, as
 * factors are matched by index.
 */
#include "motions/SuiteRun.h"

#include "data/FileIO.h"
#include "data/Format.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include <sched.h>
#include <sys/stat.h>

namespace kev {

namespace {

// The components of a pair step alike when their steps differ by no more than this share: a
// time-value file's step is the mean of printed times.
constexpr double kSameStep = 1e-6;

// `file` indexes entry.files, which runs parallel to entry.sources: the message shows the name as
// the row gives it, not the path resolved from the suite's folder.
SuiteRunError entryError(const SuiteEntry& entry, std::size_t file, const RecordError& record) {
    SuiteRunError error;
    error.suiteLine = entry.line;
    error.id = entry.id;
    error.file = entry.files[file];
    error.record = record;
    error.message = "line " + formatInt(entry.line, 0) + " of the suite, record '" + entry.id +
                    "', " + entry.files[file] + ": " + recordErrorText(record);
    return error;
}

// Runs `work(index)` for every index over the workers, in order of the index; stops taking work
// once the progress cancels or `work` returns false (an error: indices after it are not needed).
template <typename Work>
bool shareOut(std::size_t count, int threads, const Progress& progress, Work&& work) {
    // Indices are handed out in rising order, and a taken index below stopAt is carried through
    // even after a cancel. So each index before a failing one has been worked when the threads
    // join, which is what lets the callers find the first error in the suite's order.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancelled{false};
    std::atomic<std::size_t> stopAt{count};
    std::mutex reporting;
    int done = 0;
    const auto worker = [&] {
        for (;;) {
            if (cancelled.load())
                return;
            const std::size_t index = next.fetch_add(1);
            if (index >= count || index >= stopAt.load())
                return;
            if (!work(index)) {
                // Lowers stopAt to the lowest failing index. A failed exchange reloads `current`,
                // and the loop ends once a lower index is stored: if 7 and 4 fail, 4 remains
                // whichever came first.
                std::size_t current = stopAt.load();
                while (index < current && !stopAt.compare_exchange_weak(current, index)) {
                }
            }
            // The lock keeps the reports one at a time with `done` rising by one, and testing
            // `cancelled` under it means no report follows one that returned false. A failed index
            // counts as done too.
            std::lock_guard lock(reporting);
            ++done;
            if (progress.report && !cancelled.load() &&
                !progress.report(done, static_cast<int>(count)))
                cancelled.store(true);
        }
    };
    const unsigned workers = suiteWorkerCount(threads, count);
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers; ++w)
        pool.emplace_back(worker);
    // The calling thread is a worker itself, so the pool holds one thread fewer than `workers`,
    // and a single worker starts none.
    worker();
    for (std::thread& thread : pool)
        thread.join();
    return !cancelled.load();
}

// The output among `outputs` that is one of the suite's own files (the same regular file by
// device and inode, by whatever name or link), or nothing.
std::optional<std::pair<std::filesystem::path, std::string>>
outputOverInput(const Suite& suite, const std::vector<std::filesystem::path>& outputs) {
    struct ::stat written {};
    for (const std::filesystem::path& output : outputs) {
        // An output that does not exist yet cannot be an input and is passed over. stat follows
        // symbolic links, so a link in the output folder counts as the file it leads to.
        if (::stat(output.c_str(), &written) != 0 || !S_ISREG(written.st_mode))
            continue;
        for (const SuiteEntry& entry : suite.entries)
            for (std::size_t f = 0; f < entry.sources.size(); ++f) {
                struct ::stat read {};
                if (::stat(entry.sources[f].path.c_str(), &read) == 0 &&
                    read.st_dev == written.st_dev && read.st_ino == written.st_ino)
                    return std::pair{output, entry.files[f]};
            }
    }
    return std::nullopt;
}

} // namespace

unsigned suiteWorkerCount(int asked, std::size_t work) {
    // This may be 0 where the number is not known; the clamp below makes it 1.
    unsigned processors = std::thread::hardware_concurrency();
    if (asked > 0) {
        processors = static_cast<unsigned>(asked);
    } else {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        // A process pinned to 2 of 16 processors gets 2 here. If the call fails, the hardware's
        // count stands.
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            processors = static_cast<unsigned>(CPU_COUNT(&allowed));
    }
    // Eight threads asked for 3 records give 3. No records give 1 worker, which finds nothing to
    // take and returns.
    return static_cast<unsigned>(
        std::clamp<std::size_t>(std::min<std::size_t>(processors, work), 1, 1024));
}

// After an error `records` may still hold the components read so far, so it is meant for use only
// when nothing is returned.
std::optional<SuiteRunError> readSuiteEntry(const SuiteEntry& entry, std::vector<Record>& records) {
    records.clear();
    for (std::size_t f = 0; f < entry.sources.size(); ++f) {
        RecordRead read = readRecordFile(entry.sources[f]);
        if (!read.ok())
            return entryError(entry, f, *read.error);
        read.record.id = entry.id;
        read.record.source = entry.files[f];
        records.push_back(std::move(read.record));
    }
    // The tolerance is a share of the first component's step: at 0.01 s a difference of up to
    // about 1e-8 s passes, while 0.005 s against 0.01 s is refused. runSuite relies on this when
    // it takes the first step for both components.
    if (records.size() == 2 &&
        std::fabs(records[0].dt - records[1].dt) > kSameStep * records[0].dt) {
        SuiteRunError error;
        error.suiteLine = entry.line;
        error.id = entry.id;
        error.message = "line " + formatInt(entry.line, 0) + " of the suite, record '" + entry.id +
                        "': the components' time steps differ (" + formatShortest(records[0].dt) +
                        " s and " + formatShortest(records[1].dt) + " s)";
        return error;
    }
    return std::nullopt;
}

SuiteRunResult runSuite(const Suite& suite, const ScalingGrid& grid, const SuiteRunOptions& options,
                        const Progress& progress) {
    SuiteRunResult result;
    const std::size_t count = suite.entries.size();
    result.records.resize(count);
    std::vector<std::optional<SuiteRunError>> errors(count);
    const bool finished = shareOut(count, options.threads, progress, [&](std::size_t i) {
        const SuiteEntry& entry = suite.entries[i];
        std::vector<Record> records;
        // The assignment fills this index's error slot and is tested in one go: an empty optional
        // means the record was read.
        if ((errors[i] = readSuiteEntry(entry, records)))
            return false;
        RecordResult& out = result.records[i];
        out.id = entry.id;
        out.files = entry.files;
        // front() needs an entry with at least one source; an entry without any would read as no
        // error and leave `records` empty.
        out.dt = records.front().dt;
        for (const Record& record : records) {
            out.npts = std::max(out.npts, record.size());
            out.componentPga.push_back(peakAbs(record.accelerationG));
        }
        out.pga = *std::max_element(out.componentPga.begin(), out.componentPga.end());
        if (records.size() == 2) {
            const auto values = rotD(records[0].accelerationG, records[1].accelerationG, out.dt,
                                     grid.periods, options.damping);
            for (const RotDValues& v : values) {
                out.rotd100.push_back(v.rotd100);
                out.rotd50.push_back(v.rotd50);
            }
        } else {
            out.spectrum =
                pseudoSpectrum(records[0].accelerationG, out.dt, grid.periods, options.damping);
        }
        return true;
    });
    // Errors are looked at before `finished`, so a refused record is reported even when the run
    // was cancelled as well. Either way the records are cleared, as some slots may be unfilled.
    for (std::optional<SuiteRunError>& error : errors)
        if (error) {
            result.status = SuiteRunStatus::Refused;
            result.error = std::move(error);
            result.records.clear();
            return result;
        }
    if (!finished) {
        result.status = SuiteRunStatus::Cancelled;
        result.records.clear();
        return result;
    }
    std::vector<RecordSpectrum> spectra(count);
    for (std::size_t i = 0; i < count; ++i) {
        spectra[i].sa = result.records[i].scalingSpectrum();
        spectra[i].pga = result.records[i].pga;
        spectra[i].scaleMin = suite.entries[i].scaleMin;
        spectra[i].scaleMax = suite.entries[i].scaleMax;
    }
    result.scaling = scaleSuite(grid, spectra);
    // A refusal by the scaling concerns the suite as a whole, so line, id and file stay unset.
    // Unlike the refusals above, the records keep their spectra.
    if (!result.scaling.ok()) {
        result.status = SuiteRunStatus::Refused;
        SuiteRunError error;
        error.message = result.scaling.error;
        result.error = std::move(error);
    }
    return result;
}

SuiteWriteResult writeScaledRecords(const Suite& suite, const SuiteRunResult& run,
                                    const std::filesystem::path& folder, RecordFormat format,
                                    const SuiteRunOptions& options, const Progress& progress) {
    SuiteWriteResult result;
    const std::size_t count = suite.entries.size();
    // The size test guards run.scaling.records[i] below, which is indexed by the suite's entries.
    if (run.status != SuiteRunStatus::Done || run.scaling.records.size() != count) {
        result.status = SuiteRunStatus::Refused;
        SuiteRunError error;
        error.message = "the suite was not scaled";
        result.error = std::move(error);
        return result;
    }
    std::error_code ec;
    // The error_code overload does not throw: a path that cannot be examined is refused like one
    // that is no folder.
    if (!std::filesystem::is_directory(folder, ec)) {
        result.status = SuiteRunStatus::Refused;
        SuiteRunError error;
        error.file = folder.string();
        error.message = folder.string() + ": not a folder";
        result.error = std::move(error);
        return result;
    }
    // No scaled record replaces a record the suite reads (the example suite's names are the
    // scaled records' names): all are refused before one is written.
    std::vector<std::filesystem::path> outputs;
    // The names must be built exactly as in the writing step below, or the check would cover other
    // files than those written.
    for (const SuiteEntry& entry : suite.entries)
        for (std::size_t c = 0; c < entry.sources.size(); ++c)
            outputs.push_back(folder / recordFileName(entry.id, static_cast<int>(c) + 1, format));
    if (const auto over = outputOverInput(suite, outputs)) {
        result.status = SuiteRunStatus::Refused;
        SuiteRunError error;
        error.file = over->first.string();
        error.message = over->first.string() + " is the file " + over->second +
                        " of the suite; a scaled record never replaces a record read";
        result.error = std::move(error);
        return result;
    }
    std::vector<std::optional<SuiteRunError>> errors(count);
    std::vector<std::vector<std::filesystem::path>> written(count);
    const bool finished = shareOut(count, options.threads, progress, [&](std::size_t i) {
        const SuiteEntry& entry = suite.entries[i];
        std::vector<Record> records;
        if ((errors[i] = readSuiteEntry(entry, records)))
            return false;
        for (std::size_t c = 0; c < records.size(); ++c) {
            const int component = static_cast<int>(c) + 1;
            const std::filesystem::path path = folder / recordFileName(entry.id, component, format);
            const RecordHeader header{entry.id, component, entry.files[c],
                                      run.scaling.records[i].factor};
            std::string message;
            // A failure at component 2 leaves component 1 on disk and in written[i], so the result
            // can still list it.
            if (writeOutputFile(path, recordFileText(records[c], header, format), message) !=
                WriteStatus::Written) {
                SuiteRunError error;
                error.suiteLine = entry.line;
                error.id = entry.id;
                error.file = path.string();
                error.message = message;
                errors[i] = std::move(error);
                return false;
            }
            written[i].push_back(path);
        }
        return true;
    });
    // Paths are added before the error is looked at, so the list includes what the refused record
    // wrote before failing, and it ends at that record. After a cancel it holds the files already
    // written, which are not removed.
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::filesystem::path& path : written[i])
            result.written.push_back(path);
        if (errors[i]) {
            result.status = SuiteRunStatus::Refused;
            result.error = std::move(errors[i]);
            return result;
        }
    }
    if (!finished)
        result.status = SuiteRunStatus::Cancelled;
    return result;
}

} // namespace kev
