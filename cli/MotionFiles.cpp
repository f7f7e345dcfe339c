/*
 * Writes a suite's components and then its summary CSV into the requested folder, turning each
 * outcome into an exit code. It first gathers the files the run has read and those it is about to
 * write, and refuses any clash between them before writing starts. The summary comes last, so a
 * failure among the records returns without writing it.
 */
#include "cli/MotionFiles.h"

#include "cli/Kevcalc.h"
#include "data/FileIO.h"

#include <filesystem>
#include <ostream>

namespace kev {

int writeScaledSuite(const MotionsRun& motions, const std::vector<NamedFile>& inputs,
                     std::ostream& err) {
    // Without a folder in the request there is nothing to write, which counts as success.
    if (!motions.request.recordsOut)
        return kExitSuccess;
    const std::filesystem::path folder(*motions.request.recordsOut);
    // Checked as the request was read: one of the three names.
    const RecordFormat format =
        recordFormatNamed(motions.request.recordFormat).value_or(RecordFormat::At2);
    std::vector<NamedFile> read = inputs;
    // The suite file and its records count as inputs too, since the output folder may be the one
    // they were read from.
    read.push_back({"--records", motions.request.suite});
    for (const SuiteEntry& entry : motions.suite.entries)
        for (const RecordSource& source : entry.sources)
            read.push_back({"--records", source.path.string()});
    // A matched suite writes its matched components, named so.
    const auto name = motions.match ? matchedFileName : recordFileName;
    std::vector<NamedFile> written;
    // Sources are indexed from 0 but named from 1, so the first source of an entry gets the name
    // ending in 1.
    for (const SuiteEntry& entry : motions.suite.entries)
        for (std::size_t c = 0; c < entry.sources.size(); ++c)
            written.push_back(
                {"--records-out",
                 (folder / name(entry.id, static_cast<int>(c) + 1, format)).string()});
    written.push_back({"--records-out", (folder / kMotionSummaryName).string()});
    if (const auto refusal = outputOverInput(read, written)) {
        err << *refusal;
        return kExitUsage;
    }
    const SuiteWriteResult result =
        motions.match ? writeMatchedRecords(motions.suite, *motions.match, folder, format)
                      : writeScaledRecords(motions.suite, motions.result, folder, format,
                                           SuiteRunOptions{motions.request.damping, 0});
    if (result.status != SuiteRunStatus::Done) {
        err << "kevcalc: --records-out "
            << (result.error ? result.error->message : std::string("not written")) << '\n';
        // An error tied to a record is put down to the input; every other failure counts as an
        // output error.
        return result.error && result.error->record ? kExitUsage : kExitOutput;
    }
    std::string error;
    const WriteStatus status = writeOutputFile((folder / kMotionSummaryName).string(),
                                               motionSummaryCsv(motions, format), error);
    return writeExitCode(status, error, err);
}

} // namespace kev
