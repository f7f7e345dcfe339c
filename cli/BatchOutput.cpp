/*
 * Holds rows in memory, then replays them in stretches cut at each message's offset, so rows and
 * messages interleave as they were made.
 */
#include "cli/BatchOutput.h"

#include <cerrno>
#include <ostream>

namespace kev {

void RowBuffer::append(std::string_view text) {
    char* at = room(text.size());
    commit(std::copy(text.begin(), text.end(), at));
}

void RowsOutput::clear() {
    bytes.clear();
    messages.clear();
    sites.clear();
    badRows = 0;
}

bool handOn(RowsOutput& output, std::ostream& out, std::ostream& err) {
    const std::string_view bytes = output.bytes.text();
    std::size_t written = 0;
    const auto write = [&](std::size_t end) {
        // Messages at 0 and 40 of 100 bytes give writes 0-40 and 40-100; the empty first stretch
        // is skipped.
        if (end > written && out) {
            errno = 0;
            out.write(bytes.data() + written, static_cast<std::streamsize>(end - written));
        }
        written = end;
        return static_cast<bool>(out);
    };
    bool good = true;
    for (const RowsOutput::Message& message : output.messages) {
        if (!(good = write(message.at)))
            break;
        err << message.text;
    }
    good = good && write(bytes.size());
    // Runs after a failure too, so unwritten rows are dropped, not retried.
    output.clear();
    return good;
}

} // namespace kev
