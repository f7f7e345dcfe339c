// Lines of a batch processed in chunks on worker threads, their outputs handed on in input order:
// number formatting takes most of a batch's time, and it shares out over the processor's cores.
#pragma once

#include "BatchOutput.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kev {

// One line of the input as a chunk keeps it.
struct InputLine {
    std::int64_t number = 0;
    bool tooLong = false; // longer than the reader keeps; `text` is empty
    std::string_view text;
};

// A run of input lines, copied out of the reader.
class LineChunk {
public:
    void add(std::int64_t number, bool tooLong, std::string_view text);
    std::size_t size() const { return lines_.size(); }
    // The bytes held; a chunk is handed on once it holds enough lines or bytes.
    std::size_t bytes() const { return text_.size(); }
    InputLine operator[](std::size_t i) const;
    void clear();

private:
    struct Line {
        std::int64_t number;
        bool tooLong;
        std::size_t offset;
        std::size_t length;
    };
    std::string text_;
    std::vector<Line> lines_;
};

class ChunkPipeline {
public:
    // Makes the output of one chunk; called on a worker thread, for several chunks at once.
    using Process = std::function<void(const LineChunk&, RowsOutput&)>;
    // Takes the output of each chunk in input order, on the thread that submits; false stops the
    // pipeline: no further chunk is processed or handed on.
    using HandOn = std::function<bool(RowsOutput&)>;

    ChunkPipeline(Process process, HandOn handOn, unsigned workers);
    // Waits for the workers; call finish() first to have every chunk handed on.
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // A chunk to fill, and its submission. While as many chunks as the pipeline keeps are in
    // work, submit() hands on finished ones until one is free. False once stopped.
    LineChunk& chunk();
    bool submit();
    // Hands on every submitted chunk; false when the pipeline stopped.
    bool finish();

private:
    struct Job {
        LineChunk lines;
        RowsOutput output;
        bool done = false;
    };

    void work();
    // Hands on the oldest job when it is done, or waits for it when `wait`; false when there is
    // none to hand on.
    bool handOnOldest(std::unique_lock<std::mutex>& lock, bool wait);

    Process process_;
    HandOn handOn_;
    std::size_t maxJobs_;
    std::unique_ptr<Job> filling_;
    std::vector<std::unique_ptr<Job>> spare_;
    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable jobDone_;
    std::deque<Job*> queue_;                  // submitted, not yet taken by a worker
    std::deque<std::unique_ptr<Job>> inWork_; // submitted, in input order
    bool stopped_ = false;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

} // namespace kev
