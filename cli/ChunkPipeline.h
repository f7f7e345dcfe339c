// Lines of a batch processed in chunks on worker threads, their outputs handed on in input order:
// number formatting takes most of a batch's time, and it shares out over the processor's cores.
#pragma once

#include "cli/BatchOutput.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kev {

// One record of the input as a chunk keeps it: a line, or the lines of a record whose quoted
// field holds line breaks, joined by '\n'.
struct InputLine {
    std::int64_t number = 0; // of the record's first line
    std::int64_t last = 0;   // of its last line
    bool tooLong = false;    // longer than the reader keeps; `text` is empty
    std::string_view text;
};

// A run of input records, copied out of the reader.
class LineChunk {
public:
    void add(const InputLine& line);
    std::size_t size() const { return lines_.size(); }
    // The bytes held; a chunk is handed on once it holds enough lines or bytes.
    std::size_t bytes() const { return text_.size(); }
    InputLine operator[](std::size_t i) const;
    void clear();

private:
    struct Line {
        std::int64_t number;
        std::size_t offset;
        std::size_t length;
        std::uint32_t lastOffset; // last - number
        bool tooLong;
    };
    std::string text_;
    std::vector<Line> lines_;
};

class ChunkPipeline {
public:
    // Makes the output of one chunk; called on a worker thread, for several chunks at once.
    using Process = std::function<void(const LineChunk&, RowsOutput&)>;
    // Takes the output of each chunk in input order, one chunk at a time; false stops the
    // pipeline: no further chunk is processed or handed on.
    using HandOn = std::function<bool(RowsOutput&)>;
    // The thread that hands the outputs on.
    enum class Writer {
        // One of the pipeline's own: the submitting thread only reads and submits, and the
        // writing of one chunk overlaps the reading and processing of the next ones.
        OwnThread,
        // The thread that submits, within submit() and finish(): for a hand-on that must stay
        // on that thread.
        Submitter,
    };

    ChunkPipeline(Process process, HandOn handOn, unsigned workers,
                  Writer writer = Writer::OwnThread);
    // Stops the threads; outputs not yet handed on are dropped. Call finish() first to have
    // every chunk handed on.
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // A chunk to fill, and its submission. While as many chunks as the pipeline keeps are
    // submitted and not handed on, submit() waits until one has been. False once stopped.
    // An exception thrown by Process or HandOn stops the pipeline and is thrown again here or
    // by finish().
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
    void write();
    // Hands on the oldest job when it is done, or waits for it when `wait`; false when there is
    // none to hand on or the pipeline has stopped.
    bool handOnOldest(std::unique_lock<std::mutex>& lock, bool wait);
    // Stops the pipeline, keeping the first failure to throw again on the submitting thread.
    void stop(std::exception_ptr failure);
    bool rethrowOrGoOn();

    Process process_;
    HandOn handOn_;
    std::size_t maxJobs_;
    std::unique_ptr<Job> filling_;
    std::vector<std::unique_ptr<Job>> spare_;
    std::mutex mutex_;
    std::condition_variable jobReady_;        // to the workers: a job in queue_, or closing_
    std::condition_variable jobDone_;         // to the hand-on: the oldest job is done, or a stop
    std::condition_variable handedOn_;        // to the submitter: room for a job, or a stop
    std::deque<Job*> queue_;                  // submitted, not yet taken by a worker
    std::deque<std::unique_ptr<Job>> inWork_; // submitted, not yet handed on, in input order
    bool stopped_ = false;
    bool closing_ = false;
    bool handingOn_ = false; // the writer thread holds a job
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
    std::thread writer_; // with Writer::OwnThread
};

} // namespace kev
