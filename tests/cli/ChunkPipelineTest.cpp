// The batch's pipeline when a part of it fails: a worker that throws, a writer that cannot write
// or throws. It stops, hands nothing on past the failure, says so to the reading thread, and
// leaves no thread waiting (the test's timeout catches a hang).

#include "cli/ChunkPipeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kev {
namespace {

// Runs a ChunkPipeline over numbered lines, once per kind of failure and per choice of writer, and
// checks what reached the writer and what the reading thread was told. The test's own thread fills
// and submits chunks, the first callback turns a chunk into bytes, and the second appends those
// bytes to a string. That string is then compared with the text expected for a whole number of
// chunks, so a lost, repeated or reordered chunk shows up. A separate test checks LineChunk alone.
constexpr int kChunks = 200;
constexpr int kLinesPerChunk = 10;
constexpr int kFailingChunk = 7;

enum class Failure { None, WorkerThrows, WriteFails, WriterThrows };

// The bytes of chunks [0, count): each line's number and a line end.
std::string chunksText(int count) {
    std::string text;
    for (int line = 0; line < count * kLinesPerChunk; ++line)
        text += std::to_string(line) + "\n";
    return text;
}

TEST(ChunkPipeline, StopsAtAFailureWithoutHanging) {
    const struct {
        Failure failure;
        ChunkPipeline::Writer writer;
    } cases[] = {
        {Failure::None, ChunkPipeline::Writer::OwnThread},
        {Failure::None, ChunkPipeline::Writer::Submitter},
        {Failure::WorkerThrows, ChunkPipeline::Writer::OwnThread},
        {Failure::WorkerThrows, ChunkPipeline::Writer::Submitter},
        {Failure::WriteFails, ChunkPipeline::Writer::OwnThread},
        {Failure::WriteFails, ChunkPipeline::Writer::Submitter},
        {Failure::WriterThrows, ChunkPipeline::Writer::OwnThread},
        {Failure::WriterThrows, ChunkPipeline::Writer::Submitter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure) * 2 + static_cast<int>(c.writer));
        const Failure failure = c.failure;
        std::string written;
        int handedOn = 0;
        bool finished = false;
        std::string thrown;
        {
            // The variables the writer captures by reference are declared outside this block, so
            // they outlive the pipeline, and the checks run only after it is destroyed.
            ChunkPipeline pipeline(
                [failure](const LineChunk& lines, RowsOutput& output) {
                    // The worker is given no chunk index, so it knows the failing chunk by its
                    // first line number, 70.
                    if (failure == Failure::WorkerThrows &&
                        lines[0].number == kFailingChunk * kLinesPerChunk)
                        throw std::runtime_error("worker");
                    for (std::size_t i = 0; i < lines.size(); ++i) {
                        output.bytes.append(lines[i].text);
                        output.bytes.append("\n");
                    }
                },
                [&](RowsOutput& output) {
                    // handedOn counts the chunks already written, so it is 7 when chunk 7 arrives.
                    // A failing call leaves it at 7.
                    if (handedOn == kFailingChunk && failure == Failure::WriterThrows)
                        throw std::runtime_error("writer");
                    if (handedOn == kFailingChunk && failure == Failure::WriteFails)
                        return false;
                    written += output.bytes.text();
                    ++handedOn;
                    return true;
                },
                3, c.writer);
            // The try covers both submit() and finish(), since a failure on another thread may
            // surface in either.
            try {
                bool goOn = true;
                for (int chunk = 0; chunk < kChunks && goOn; ++chunk) {
                    for (int i = 0; i < kLinesPerChunk; ++i) {
                        const int line = chunk * kLinesPerChunk + i;
                        {
                            // This string is gone before the chunk is submitted, so the chunk
                            // cannot rely on it staying alive.
                            const std::string text = std::to_string(line);
                            pipeline.chunk().add({line, line, false, text});
                        }
                    }
                    goOn = pipeline.submit();
                }
                // finish() is skipped once submit() has returned false, and an exception leaves
                // finished false.
                finished = goOn && pipeline.finish();
            } catch (const std::runtime_error& error) {
                thrown = error.what();
            }
        }
        switch (failure) {
        case Failure::None:
            EXPECT_TRUE(finished);
            EXPECT_EQ(thrown, "");
            EXPECT_EQ(written, chunksText(kChunks));
            break;
        case Failure::WorkerThrows:
            // Chunks before the failing one may or may not have been written by then.
            EXPECT_EQ(thrown, "worker");
            EXPECT_LE(handedOn, kFailingChunk);
            EXPECT_EQ(written, chunksText(handedOn));
            break;
        case Failure::WriteFails:
        case Failure::WriterThrows:
            EXPECT_FALSE(finished);
            // A writer that returns false raises no exception, so the text stays empty and only
            // finished tells of the failure.
            EXPECT_EQ(thrown, failure == Failure::WriterThrows ? "writer" : "");
            EXPECT_EQ(written, chunksText(kFailingChunk));
            break;
        }
    }
}

TEST(ChunkPipeline, ChunkKeepsEachRecordWhole) {
    LineChunk chunk;
    chunk.add({5, 7, false, "\"a\n\nb\",1"});
    // A record marked too long carries no text but still takes its place and line number in the
    // chunk.
    chunk.add({8, 8, true, {}});
    ASSERT_EQ(chunk.size(), 2u);
    EXPECT_EQ(chunk[0].number, 5);
    EXPECT_EQ(chunk[0].last, 7);
    EXPECT_FALSE(chunk[0].tooLong);
    EXPECT_EQ(chunk[0].text, "\"a\n\nb\",1");
    EXPECT_EQ(chunk[1].number, 8);
    EXPECT_EQ(chunk[1].last, 8);
    EXPECT_TRUE(chunk[1].tooLong);
}

} // namespace
} // namespace kev
