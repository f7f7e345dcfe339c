/*
 * Processes chunks of lines on several threads and hands their outputs on in the order of
 * submission. The caller fills chunk() and calls submit(), which puts the job both in queue_,
 * where workers take it, and in inWork_, which owns it and keeps the order. Finished jobs leave
 * inWork_ from the front only, through the submitting thread or a writer thread, and are reused
 * from spare_. The lists and flags are guarded by mutex_, which is released while the callbacks
 * run. finish() does not submit the chunk being filled, so the last one needs its own submit()
 * first.
 */
#include "cli/ChunkPipeline.h"

#include <algorithm>
#include <utility>

namespace kev {

void LineChunk::add(const InputLine& line) {
    lines_.push_back(
        {line.number, text_.size(), line.text.size(),
         static_cast<std::uint32_t>(std::max(line.last - line.number, std::int64_t{0})),
         line.tooLong});
    text_.append(line.text);
}

// The view points into text_ and is valid only until the next add() or clear().
InputLine LineChunk::operator[](std::size_t i) const {
    const Line& line = lines_[i];
    return {line.number, line.number + line.lastOffset, line.tooLong,
            std::string_view(text_).substr(line.offset, line.length)};
}

void LineChunk::clear() {
    text_.clear();
    lines_.clear();
}

ChunkPipeline::ChunkPipeline(Process process, HandOn handOn, unsigned workers, Writer writer)
    : process_(std::move(process)), handOn_(std::move(handOn)),
      // Enough chunks for every worker to have one in hand and one waiting.
      maxJobs_(2 * std::size_t{workers} + 1), filling_(std::make_unique<Job>()) {
    for (unsigned i = 0; i < workers; ++i)
        workers_.emplace_back(&ChunkPipeline::work, this);
    if (writer == Writer::OwnThread)
        writer_ = std::thread(&ChunkPipeline::write, this);
}

// Finished jobs still waiting are not handed on; finish() must come first for complete output. The
// lock is released before joining because the threads need it to leave.
ChunkPipeline::~ChunkPipeline() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        queue_.clear(); // what no worker has taken is dropped
    }
    jobReady_.notify_all();
    jobDone_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    if (writer_.joinable())
        writer_.join();
}

LineChunk& ChunkPipeline::chunk() {
    return filling_->lines;
}

bool ChunkPipeline::submit() {
    std::unique_lock lock(mutex_);
    if (stopped_)
        return rethrowOrGoOn();
    queue_.push_back(filling_.get());
    inWork_.push_back(std::move(filling_));
    jobReady_.notify_one();
    if (writer_.joinable()) {
        // A stopped pipeline returns once its writer has let go of the job it held.
        handedOn_.wait(lock, [this] { return stopped_ ? !handingOn_ : inWork_.size() < maxJobs_; });
    } else {
        // Whatever is done in order is handed on now; with every job in work, the oldest is
        // waited for.
        while (handOnOldest(lock, inWork_.size() >= maxJobs_)) {
        }
    }
    // filling_ was moved away above, so it is replaced before a failure is rethrown, and chunk()
    // stays usable.
    if (!spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    } else {
        filling_ = std::make_unique<Job>();
    }
    filling_->lines.clear();
    return rethrowOrGoOn();
}

bool ChunkPipeline::finish() {
    std::unique_lock lock(mutex_);
    if (writer_.joinable())
        handedOn_.wait(lock, [this] { return !handingOn_ && (stopped_ || inWork_.empty()); });
    else
        while (handOnOldest(lock, true)) {
        }
    return rethrowOrGoOn();
}

bool ChunkPipeline::rethrowOrGoOn() {
    if (failure_)
        std::rethrow_exception(failure_);
    return !stopped_;
}

// Called with mutex_ held. A null failure means the hand-on callback returned false; of several
// exceptions the first is kept.
void ChunkPipeline::stop(std::exception_ptr failure) {
    stopped_ = true;
    if (failure && !failure_)
        failure_ = std::move(failure);
    queue_.clear(); // the workers take nothing more; what they hold they finish
    jobDone_.notify_all();
    handedOn_.notify_all();
}

// Takes and returns a held lock. False means nothing was handed on, or that the callback failed
// and the pipeline is now stopped.
bool ChunkPipeline::handOnOldest(std::unique_lock<std::mutex>& lock, bool wait) {
    if (stopped_ || closing_ || inWork_.empty())
        return false;
    if (wait)
        jobDone_.wait(lock, [this] { return stopped_ || closing_ || inWork_.front()->done; });
    if (stopped_ || closing_ || !inWork_.front()->done)
        return false;
    std::unique_ptr<Job> job = std::move(inWork_.front());
    inWork_.pop_front();
    // The job has left inWork_, so this flag is what tells finish() that an output is still being
    // handed on.
    handingOn_ = true;
    lock.unlock();
    bool handedOn = false;
    std::exception_ptr failure;
    try {
        handedOn = handOn_(job->output);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    handingOn_ = false;
    job->done = false;
    spare_.push_back(std::move(job));
    if (!handedOn)
        stop(std::move(failure));
    return handedOn;
}

void ChunkPipeline::write() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobDone_.wait(lock, [this] {
            return stopped_ || closing_ || (!inWork_.empty() && inWork_.front()->done);
        });
        if (!handOnOldest(lock, false))
            return;
        handedOn_.notify_one();
    }
}

void ChunkPipeline::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Waking with an empty queue means closing; a mere stop leaves the workers waiting here.
        jobReady_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        Job* job = queue_.front();
        queue_.pop_front();
        lock.unlock();
        std::exception_ptr failure;
        try {
            job->output.clear();
            process_(job->lines, job->output);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // Set under the same lock as stop(), so the output of a failed job is not handed on.
        job->done = true;
        if (failure)
            stop(std::move(failure));
        jobDone_.notify_all();
    }
}

} // namespace kev
