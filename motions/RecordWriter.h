// A (scaled) component as the text of a file in each format the readers read, with a header that
// names its source, its id and its factor; and the names of such files.
#pragma once

#include "motions/Record.h"

#include <string>
#include <string_view>

namespace kev {

// What a written file says about the component it holds.
struct RecordHeader {
    std::string id;     // the record's id
    int component = 1;  // 1 or 2
    std::string source; // the file it was read from, as given
    double factor = 1.0;
};

// The component's values times `factor`, in g, as a file of `format`:
// - At2: the four header lines (the third "ACCELERATION TIME SERIES IN UNITS OF G", the fourth
//   "NPTS= n, DT= dt SEC"), then five values to a line;
// - TimeValue: `#` lines of the header, then "time,acceleration" rows;
// - SingleColumn: `#` lines of the header (the time step among them), then a value to a line.
// Each value is the shortest text that reads back as the scaled double.
std::string recordFileText(const Record& record, const RecordHeader& header, RecordFormat format);

// The extension of each format's files: ".AT2", ".csv" (time-value), ".txt" (column).
std::string_view recordFileExtension(RecordFormat format);

// An id made safe for a file name on every common system: ASCII letters, digits, '-', '_' and
// '.' kept, every other byte (a blank, a slash, a UTF-8 letter) an '_'; no leading '.'; at most
// kMaxFileStemLength bytes; "record" for an empty id.
inline constexpr std::size_t kMaxFileStemLength = 96;
std::string safeFileStem(std::string_view id);

// "<safe id>-<component><extension>": the name a scaled component is written under.
std::string recordFileName(std::string_view id, int component, RecordFormat format);

} // namespace kev
