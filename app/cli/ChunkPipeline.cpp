/*
 * Processes chunks of lines on worker threads and hands their outputs on in input order. submit()
 * puts the filled job into queue_, from which workers take it, and into inWork_, which owns it and
 * keeps the order. A worker marks its job done; the thread in submit() or finish() hands on from
 * the front of inWork_ and keeps the job for reuse. One mutex guards the queues and flags, and is
 * released while a chunk is processed or handed on.
 */
#include "ChunkPipeline.h"

#include <utility>

namespace kev {

void LineChunk::add(std::int64_t number, bool tooLong, std::string_view text) {
    // An offset is stored and not a view, since append() may move the text: after "ab", the line
    // "cde" gets offset 2 and length 3.
    lines_.push_back({number, tooLong, text_.size(), text.size()});
    text_.append(text);
}

InputLine LineChunk::operator[](std::size_t i) const {
    const Line& line = lines_[i];
    return {line.number, line.tooLong, std::string_view(text_).substr(line.offset, line.length)};
}

void LineChunk::clear() {
    text_.clear();
    lines_.clear();
}

ChunkPipeline::ChunkPipeline(Process process, HandOn handOn, unsigned workers)
    : process_(std::move(process)), handOn_(std::move(handOn)),
      // Enough chunks for every worker to have one in hand and one waiting.
      maxJobs_(2 * std::size_t{workers} + 1), filling_(std::make_unique<Job>()) {
    for (unsigned i = 0; i < workers; ++i)
        workers_.emplace_back(&ChunkPipeline::work, this);
}

ChunkPipeline::~ChunkPipeline() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

LineChunk& ChunkPipeline::chunk() {
    return filling_->lines;
}

bool ChunkPipeline::submit() {
    std::unique_lock lock(mutex_);
    if (stopped_)
        return false;
    // The raw pointer stays valid because inWork_ holds the job at least until the worker has
    // marked it done.
    queue_.push_back(filling_.get());
    inWork_.push_back(std::move(filling_));
    jobReady_.notify_one();
    // Whatever is done in order is handed on now; with every job in work, the oldest is waited
    // for.
    while (handOnOldest(lock, inWork_.size() >= maxJobs_)) {
    }
    if (!spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    } else {
        filling_ = std::make_unique<Job>();
    }
    filling_->lines.clear();
    return !stopped_;
}

bool ChunkPipeline::finish() {
    std::unique_lock lock(mutex_);
    while (!stopped_ && handOnOldest(lock, true)) {
    }
    return !stopped_;
}

bool ChunkPipeline::handOnOldest(std::unique_lock<std::mutex>& lock, bool wait) {
    if (stopped_ || inWork_.empty())
        return false;
    if (wait)
        jobDone_.wait(lock, [this] { return inWork_.front()->done; });
    if (!inWork_.front()->done)
        return false;
    std::unique_ptr<Job> job = std::move(inWork_.front());
    inWork_.pop_front();
    lock.unlock();
    const bool handedOn = handOn_(job->output);
    lock.lock();
    job->done = false;
    spare_.push_back(std::move(job));
    if (!handedOn) {
        stopped_ = true;
        queue_.clear(); // the workers take nothing more; what they hold they finish
    }
    return handedOn;
}

void ChunkPipeline::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobReady_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        // Woken with an empty queue means closing_ is set; jobs still queued at closing are
        // processed first.
        if (queue_.empty())
            return;
        Job* job = queue_.front();
        queue_.pop_front();
        lock.unlock();
        job->output.clear();
        process_(job->lines, job->output);
        lock.lock();
        job->done = true;
        jobDone_.notify_all();
    }
}

} // namespace kev
