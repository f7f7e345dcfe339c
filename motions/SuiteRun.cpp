#include "motions/SuiteRun.h"

namespace kev {

SuiteRunResult runSuite(const Suite&, const ScalingGrid&, const SuiteRunOptions&, const Progress&) {
    SuiteRunResult result;
    result.status = SuiteRunStatus::Refused;
    return result;
}

SuiteWriteResult writeScaledRecords(const Suite&, const SuiteRunResult&,
                                    const std::filesystem::path&, RecordFormat,
                                    const SuiteRunOptions&, const Progress&) {
    SuiteWriteResult result;
    result.status = SuiteRunStatus::Refused;
    return result;
}

} // namespace kev
