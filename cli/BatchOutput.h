// The output of batch rows as it is made: the bytes of the rows, and the messages that go to the
// error stream between them, handed on together so that both keep their order.
#pragma once

#include "results/CalculationRun.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// Bytes gathered for the output stream, written in place.
class RowBuffer {
public:
    // Room for `count` more bytes at the returned place; commit() takes what was written there.
    char* room(std::size_t count) {
        if (bytes_.size() - used_ < count)
            bytes_.resize(std::max(2 * bytes_.size(), used_ + count));
        return bytes_.data() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
    void append(std::string_view text);

    std::string_view text() const { return {bytes_.data(), used_}; }
    std::size_t size() const { return used_; }
    void clear() { used_ = 0; }

private:
    std::vector<char> bytes_;
    std::size_t used_ = 0;
};

// A file of a batch's row, drawn on a worker thread and kept until it is written in row order: its
// bytes, or why it could not be drawn.
struct DrawnFile {
    bool drawn = false;
    std::string bytes;
    std::string error; // when not drawn
};

// The files of one class of a row, as drawn: none when its run was refused, which `refusal` says.
struct DrawnFiles {
    std::string refusal;
    std::vector<DrawnFile> files;
};

struct RowsOutput {
    // A message, and where in the bytes it stands.
    struct Message {
        std::size_t at = 0;
        std::string text; // the whole line, its line end included
    };

    // A good row whose files are to be drawn: its line number and its run, for the row's class
    // or all classes (classIndex 0).
    struct Site {
        std::int64_t line = 0;
        SiteRequest request;
        // The row's files, one entry for each class it asks for, in the order of the classes.
        std::vector<DrawnFiles> drawn;
    };

    RowBuffer bytes;
    std::vector<Message> messages;
    std::vector<Site> sites; // only when the batch draws files
    int badRows = 0;

    void message(std::string text) { messages.push_back({bytes.size(), std::move(text)}); }
    void clear();
};

// Writes the bytes to `out` and each message to `err` where it stands, then clears `output`.
// False when `out` has failed, after which nothing more is written to either; errno is cleared
// before every write, so that after a failed one it holds the system's reason.
bool handOn(RowsOutput& output, std::ostream& out, std::ostream& err);

} // namespace kev
