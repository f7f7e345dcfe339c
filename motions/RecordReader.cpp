#include "motions/RecordReader.h"

namespace kev {

std::string_view recordRuleCode(RecordRule) {
    return "unreadable";
}

std::string recordErrorText(const RecordError& error) {
    return std::string(recordRuleCode(error.rule));
}

RecordRead readAt2(std::string_view) {
    return {{}, RecordError{0, RecordRule::Unreadable, "not read yet"}};
}

RecordRead readTimeValue(std::string_view, AccelerationUnit) {
    return {{}, RecordError{0, RecordRule::Unreadable, "not read yet"}};
}

RecordRead readSingleColumn(std::string_view, double, AccelerationUnit) {
    return {{}, RecordError{0, RecordRule::Unreadable, "not read yet"}};
}

RecordRead readRecordFile(const RecordSource&) {
    return {{}, RecordError{0, RecordRule::Unreadable, "not read yet"}};
}

} // namespace kev
