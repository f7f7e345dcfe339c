#include "motions/RecordWriter.h"

namespace kev {

std::string recordFileText(const Record&, const RecordHeader&, RecordFormat) {
    return {};
}

std::string_view recordFileExtension(RecordFormat format) {
    switch (format) {
    case RecordFormat::At2:
        return ".AT2";
    case RecordFormat::TimeValue:
        return ".csv";
    case RecordFormat::SingleColumn:
        return ".txt";
    }
    return ".txt";
}

std::string safeFileStem(std::string_view id) {
    return std::string(id);
}

std::string recordFileName(std::string_view id, int component, RecordFormat format) {
    return safeFileStem(id) + "-" + std::to_string(component) +
           std::string(recordFileExtension(format));
}

} // namespace kev
