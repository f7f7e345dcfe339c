/*
 * Turns a component's samples into the full text of a record file and builds the name such a file
 * gets. The header's strings and numbers become text first, then one switch lays them out for the
 * format, and the samples follow, each multiplied by the header's factor on its way into the one
 * string that is returned. Nothing here touches the disk or changes the record. The file name is
 * put together from the cleaned id, the component number and the format's extension.
 */
#include "motions/RecordWriter.h"

#include "data/Format.h"
#include "data/Routines.h"

#include <cmath>

namespace kev {

namespace {

// The fewest decimals (up to 9) that show every multiple of dt exactly as printed; nothing when
// the step has no such short decimal form.
int timeDecimals(double dt) {
    // Counting up from 0 makes the first hit the shortest form: 0.005 gives 0.05, 0.5, then 5 at
    // three decimals, so times print as 0.000, 0.005, 0.010.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const double scaled = dt * std::pow(10.0, decimals);
        // The tolerance is relative because the product with a power of ten can miss a whole
        // number by a rounding error.
        if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-9 * scaled)
            return decimals;
    }
    return -1;
}

std::string timeText(double dt, std::size_t i, int decimals) {
    // Multiplying by the index, not adding dt row after row, keeps rounding errors from piling up
    // over a long record.
    const double t = dt * static_cast<double>(i);
    return decimals >= 0 ? formatFixed(t, 0, decimals) : formatShortest(t);
}

void appendValue(std::string& text, double value) {
    char buffer[kShortestRoom];
    text.append(buffer, writeShortest(buffer, value));
}

// The header's words, each kept to its line.
std::string oneLine(std::string_view text) {
    return blankControls(text);
}

} // namespace

std::string recordFileText(const Record& record, const RecordHeader& header, RecordFormat format) {
    const std::string id = oneLine(header.id);
    const std::string source = oneLine(header.source);
    const std::string component = formatInt(header.component, 0);
    const std::string factor = formatShortest(header.factor);
    const std::string dt = formatShortest(record.dt);
    const std::size_t n = record.accelerationG.size();
    std::string text;
    text.reserve(64 * 8 + n * 26);
    switch (format) {
    case RecordFormat::At2:
        text += "KEV2021 RECORD " + id + " COMPONENT " + component + "\n";
        text += "SOURCE " + source + ", SCALE FACTOR " + factor + "\n";
        text += "ACCELERATION TIME SERIES IN UNITS OF G\n";
        text += "NPTS= " + formatInt(static_cast<long long>(n), 0) + ", DT= " + dt + " SEC\n";
        for (std::size_t i = 0; i < n; ++i) {
            text += "  ";
            appendValue(text, header.factor * record.accelerationG[i]);
            // Seven values break after indices 4 and 6; with ten, index 9 meets both conditions
            // yet gets one line break.
            if (i % 5 == 4 || i + 1 == n)
                text += "\n";
        }
        break;
    case RecordFormat::TimeValue:
    case RecordFormat::SingleColumn: {
        text += "# KEV2021 scaled record\n";
        text += "# id: " + id + "\n";
        text += "# component: " + component + "\n";
        text += "# source: " + source + "\n";
        text += "# scale factor: " + factor + "\n";
        text += "# units: g\n";
        text += "# dt: " + dt + " s\n";
        text += "# samples: " + formatInt(static_cast<long long>(n), 0) + "\n";
        if (format == RecordFormat::SingleColumn) {
            text += "# acceleration (g)\n";
            for (std::size_t i = 0; i < n; ++i) {
                appendValue(text, header.factor * record.accelerationG[i]);
                text += "\n";
            }
            break;
        }
        text += "# time (s),acceleration (g)\n";
        const int decimals = timeDecimals(record.dt);
        for (std::size_t i = 0; i < n; ++i) {
            text += timeText(record.dt, i, decimals);
            text += ",";
            appendValue(text, header.factor * record.accelerationG[i]);
            text += "\n";
        }
        break;
    }
    }
    return text;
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
    std::string stem;
    // The cut counts bytes, so it may split a UTF-8 letter; each of its bytes becomes '_' anyway.
    for (const char c : id.substr(0, kMaxFileStemLength)) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        stem += kept ? c : '_';
    }
    // Replaced, not removed, so the length stays: ".." becomes "_.".
    if (!stem.empty() && stem.front() == '.')
        stem.front() = '_';
    return stem.empty() ? std::string("record") : stem;
}

std::string recordFileName(std::string_view id, int component, RecordFormat format) {
    return safeFileStem(id) + "-" + formatInt(component, 0) +
           std::string(recordFileExtension(format));
}

} // namespace kev
