// A suite run from its files: the example suite on one and on several threads, the first
// refused record in the suite's order, cancelling, and the scaled records written and read
// back.

#include "motions/SuiteRun.h"
#include "TestGrid.h"
#include "motions/RecordReader.h"
#include "motions/SyntheticRecords.h"

#include "data/FileIO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace kev {
namespace {

// A target like an MCER curve: a plateau of 1 g to 0.6 s, then 0.6/T.
std::vector<SpectrumPoint> target() {
    std::vector<SpectrumPoint> points;
    // The 81 points run from 0 to 4 s, so the ranges the tests below scale over, 0.2 to 2 s, lie
    // well inside the curve; scalingGrid refuses a range that reaches past the target's periods.
    for (int i = 0; i <= 80; ++i) {
        const double t = 0.05 * i;
        // Below 0.12 s the curve climbs from 0.4 g: 0.65 g at 0.05 s and 0.9 g at 0.1 s, then 1 g
        // from 0.15 s. Testing t <= 0.6 first also keeps t = 0 out of the division. At 2 s the
        // tail gives 0.3 g.
        points.push_back({t, t <= 0.6 ? (t < 0.12 ? 0.4 + 5.0 * t : 1.0) : 0.6 / t});
    }
    return points;
}

// An example suite written to a temporary folder, read back through its CSV file, with the grid to
// scale it on. The suite holds only the paths of its records and runSuite opens them later, so dir
// has to live as long as the suite. That also lets a test damage or remove a file after
// construction and see the run refuse it.
struct ExampleFixture {
    test::TempDir dir;
    Suite suite;
    ScalingGrid grid;

    // Eleven pairs is the smallest suite that does not set fewerThanWanted. The checks inside are
    // EXPECT because GoogleTest's ASSERT macros cannot be used in a constructor; after a failure
    // the remaining steps still run, on whatever was read.
    explicit ExampleFixture(int pairs = 11) {
        ExampleSuite example;
        example.pairs = pairs;
        example.n = 1500;
        std::filesystem::path file;
        std::string error;
        EXPECT_TRUE(writeExampleSuite(example, dir.path(), file, error)) << error;
        std::string text;
        EXPECT_TRUE(readWholeFile(file, text, error)) << error;
        const SuiteRead read = readSuiteCsv(text, dir.path());
        EXPECT_TRUE(read.ok());
        suite = read.suite;
        const auto points = target();
        // The range goes from 0.2 to 2 times the period, here 0.2 to 2 s.
        const ScalingGridRead made = scalingGrid(points, rangeFromPeriod(1.0));
        EXPECT_TRUE(made.ok()) << made.error;
        grid = made.grid;
    }
};

TEST(SuiteRun, ExampleSuiteScalesAlikeOnOneAndManyThreads) {
    ExampleFixture example;
    ASSERT_EQ(example.suite.entries.size(), 11u);
    SuiteRunOptions one;
    one.threads = 1;
    SuiteRunOptions many;
    many.threads = 4;
    const SuiteRunResult a = runSuite(example.suite, example.grid, one);
    const SuiteRunResult b = runSuite(example.suite, example.grid, many);
    ASSERT_EQ(a.status, SuiteRunStatus::Done) << (a.error ? a.error->message : "");
    ASSERT_EQ(b.status, SuiteRunStatus::Done);
    ASSERT_EQ(a.records.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(a.records[i].id, example.suite.entries[i].id);
        // Compared with EXPECT_EQ and no tolerance: the thread count may change neither the place
        // of a record in the result nor the last bit of its values. Work whose rounding depends on
        // which thread finishes first would fail here.
        EXPECT_EQ(a.records[i].rotd100, b.records[i].rotd100);
        EXPECT_EQ(a.records[i].rotd50, b.records[i].rotd50);
        EXPECT_EQ(a.scaling.records[i].factor, b.scaling.records[i].factor);
        EXPECT_EQ(a.records[i].npts, 1500u);
        EXPECT_DOUBLE_EQ(a.records[i].dt, 0.01);
        ASSERT_EQ(a.records[i].componentPga.size(), 2u);
        // The generator scales component 2 to 0.8 of component 1's peak.
        EXPECT_NEAR(a.records[i].componentPga[1], 0.8 * a.records[i].componentPga[0], 1e-12);
        // The result carries no spectrum for each record under these options, though the suite's
        // mean spectrum is there in scaling.mean.
        EXPECT_TRUE(a.records[i].spectrum.empty());
    }
    EXPECT_FALSE(a.scaling.fewerThanWanted);
    // The common factor lifts the lowest ratio to 0.9, and that product may round just below it,
    // hence the 1e-12.
    EXPECT_GE(a.scaling.minRatio, 0.9 - 1e-12);
    // The mean over the range never falls below 90 % of the target.
    for (std::size_t j = example.grid.first; j <= example.grid.last; ++j)
        EXPECT_GE(a.scaling.mean[j], 0.9 * example.grid.target[j] * (1.0 - 1e-12));
}

TEST(SuiteRun, FirstRefusedRecordInTheSuitesOrderRefusesTheRun) {
    ExampleFixture example(4);
    std::string error;
    // The third pair's second file cut short; the fourth pair's first file missing.
    ASSERT_EQ(writeOutputFile(example.dir / "GM03-2.AT2",
                              "a\nb\nUNITS OF G\nNPTS= 3, DT= 0.01\n1 2\n", error),
              WriteStatus::Written);
    // Two faults now stand in the suite, and the later one, a missing file, can be noticed without
    // parsing anything.
    std::filesystem::remove(example.dir / "GM04-1.AT2");
    // On three threads GM04 may fail before GM03 has been read. The run still has to report GM03,
    // as it does on one thread, so the first failure in time must not decide the answer.
    for (const int threads : {1, 3}) {
        SuiteRunOptions options;
        options.threads = threads;
        const SuiteRunResult run = runSuite(example.suite, example.grid, options);
        ASSERT_EQ(run.status, SuiteRunStatus::Refused);
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.error->suiteLine, 4);
        EXPECT_EQ(run.error->id, "GM03");
        EXPECT_EQ(run.error->file, "GM03-2.AT2");
        ASSERT_TRUE(run.error->record);
        EXPECT_EQ(run.error->record->rule, RecordRule::CountDisagrees);
        EXPECT_EQ(run.error->record->line, 5);
        EXPECT_NE(run.error->message.find("line 4 of the suite"), std::string::npos)
            << run.error->message;
    }
    // With this file gone too, both GM03 and GM04 have a missing file, and the earlier pair is
    // again the one reported, now as Unreadable.
    std::filesystem::remove(example.dir / "GM03-2.AT2");
    const SuiteRunResult missing = runSuite(example.suite, example.grid, {});
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->id, "GM03");
    EXPECT_EQ(missing.error->record->rule, RecordRule::Unreadable);
}

TEST(SuiteRun, PairWithTwoTimeStepsIsRefused) {
    test::TempDir dir;
    std::string error;
    // Each file is a valid record of three samples by itself; only the two together are wrong, at
    // steps of 0.01 s and 0.02 s.
    ASSERT_EQ(writeOutputFile(dir / "a.txt", "0 0.1\n0.01 0.2\n0.02 0\n", error),
              WriteStatus::Written);
    ASSERT_EQ(writeOutputFile(dir / "b.txt", "0 0.1\n0.02 0.2\n0.04 0\n", error),
              WriteStatus::Written);
    // There is no dt column, so the steps come from the time column of each file. The unit has to
    // be given because a .txt record without one is refused.
    const SuiteRead read = readSuiteCsv("id,file1,file2,units\np,a.txt,b.txt,g\n", dir.path());
    ASSERT_TRUE(read.ok());
    const auto points = target();
    const ScalingGrid grid = scalingGrid(points, {0.2, 2.0}).grid;
    const SuiteRunResult run = runSuite(read.suite, grid, {});
    ASSERT_EQ(run.status, SuiteRunStatus::Refused);
    EXPECT_NE(run.error->message.find("time steps differ (0.01 s and 0.02 s)"), std::string::npos)
        << run.error->message;
}

TEST(SuiteRun, ProgressCountsAndCancels) {
    ExampleFixture example(6);
    SuiteRunOptions options;
    options.threads = 2;
    // A plain vector with no lock: the test relies on runSuite making its reports one at a time,
    // even when two threads do the work.
    std::vector<int> seen;
    Progress counting{[&](int done, int total) {
        seen.push_back(done);
        EXPECT_EQ(total, 6);
        return true;
    }};
    EXPECT_EQ(runSuite(example.suite, example.grid, options, counting).status,
              SuiteRunStatus::Done);
    // The counts arrive in rising order with none skipped or repeated, whichever record finishes
    // first.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    std::atomic<int> calls{0};
    Progress cancel{[&](int, int) {
        ++calls;
        return false;
    }};
    const SuiteRunResult cancelled = runSuite(example.suite, example.grid, options, cancel);
    EXPECT_EQ(cancelled.status, SuiteRunStatus::Cancelled);
    EXPECT_TRUE(cancelled.records.empty());
    // One report was made and it answered false. The second thread may have been in the middle of
    // a record by then, but it must not report it.
    EXPECT_EQ(calls.load(), 1);
}

// Runs on 2 to 8 threads, each cancelled after a count of reports drawn at random (or never),
// for two seconds: every finished run gives the one-thread factors exactly, every cancelled one
// gives nothing, and a cancelled run reports no more after it said no.
TEST(SuiteRun, RepeatedRunsAgreeOrCancelCleanly) {
    ExampleFixture example(8);
    SuiteRunOptions one;
    one.threads = 1;
    // The one-thread run gives the factors that every finished run below has to equal exactly.
    const SuiteRunResult reference = runSuite(example.suite, example.grid, one);
    ASSERT_EQ(reference.status, SuiteRunStatus::Done);
    // The fixed seed repeats the same sequence of thread counts and stops, but how many rounds fit
    // into two seconds and how the threads interleave still vary.
    SplitMix64 draw(99);
    int rounds = 0;
    int cancelled = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        ++rounds;
        SuiteRunOptions options;
        options.threads = 2 + static_cast<int>(draw.next() % 7);
        // Eight records give at most eight reports, so the values 8 to 11, a third of the draws,
        // let the run finish. A value of 0 says no at the first report, and 3 at the fourth.
        const int stopAfter = static_cast<int>(draw.next() % 12); // 8 and more: never
        std::atomic<int> reports{0};
        std::atomic<bool> saidNo{false};
        std::atomic<int> afterNo{0};
        Progress progress{[&](int done, int total) {
            EXPECT_LE(done, total);
            // Looked at before this report can set saidNo itself, so only a report that comes
            // after the refusal is counted.
            if (saidNo)
                ++afterNo;
            if (++reports > stopAfter && stopAfter < 8) {
                saidNo = true;
                return false;
            }
            return true;
        }};
        const SuiteRunResult run = runSuite(example.suite, example.grid, options, progress);
        EXPECT_EQ(afterNo.load(), 0);
        if (run.status == SuiteRunStatus::Cancelled) {
            ++cancelled;
            EXPECT_TRUE(saidNo);
            EXPECT_TRUE(run.records.empty());
            continue;
        }
        ASSERT_EQ(run.status, SuiteRunStatus::Done);
        ASSERT_EQ(run.scaling.records.size(), reference.scaling.records.size());
        for (std::size_t i = 0; i < run.scaling.records.size(); ++i)
            EXPECT_EQ(run.scaling.records[i].factor, reference.scaling.records[i].factor);
    }
    std::cout << "[ figures  ] " << rounds << " runs, " << cancelled << " cancelled\n";
    // Both outcomes must have occurred, or the loop would have tested only one of them.
    EXPECT_GT(cancelled, 0);
    EXPECT_LT(cancelled, rounds);
}

TEST(SuiteRun, ScaledRecordsAreWrittenAndReadBackScaled) {
    ExampleFixture example(3);
    const SuiteRunResult run = runSuite(example.suite, example.grid, {});
    ASSERT_EQ(run.status, SuiteRunStatus::Done);
    test::TempDir out;
    const SuiteWriteResult written =
        writeScaledRecords(example.suite, run, out.path(), RecordFormat::TimeValue, {});
    ASSERT_EQ(written.status, SuiteRunStatus::Done) << written.error->message;
    // Three pairs give six files, pair by pair with component 1 before component 2, so component c
    // of record i is at 2 * i + c.
    ASSERT_EQ(written.written.size(), 6u);
    EXPECT_EQ(written.written[0], out / "GM01-1.csv");
    EXPECT_EQ(written.written[5], out / "GM03-2.csv");
    for (std::size_t i = 0; i < 3; ++i)
        for (int c = 0; c < 2; ++c) {
            const RecordRead original =
                readRecordFile(example.suite.entries[i].sources[static_cast<std::size_t>(c)]);
            // The written files are in g whatever unit the suite used, and dt stays 0 because a
            // time-value file carries its own times.
            RecordSource source{written.written[2 * i + static_cast<std::size_t>(c)],
                                RecordFormat::TimeValue, AccelerationUnit::G, 0.0};
            const RecordRead scaled = readRecordFile(source);
            ASSERT_TRUE(scaled.ok());
            ASSERT_EQ(scaled.record.size(), original.record.size());
            const double factor = run.scaling.records[i].factor;
            // Every 97th of the 1500 samples, 16 in all from 0 to 1455. Equality is exact, so the
            // text must hold enough digits to give back the same double.
            for (std::size_t k = 0; k < scaled.record.size(); k += 97)
                EXPECT_EQ(scaled.record.accelerationG[k],
                          factor * original.record.accelerationG[k]);
        }
    // The folder "none" was not created, and the writer refuses it instead of reporting any file
    // as written.
    const SuiteWriteResult nowhere =
        writeScaledRecords(example.suite, run, out / "none", RecordFormat::At2, {});
    EXPECT_EQ(nowhere.status, SuiteRunStatus::Refused);
    EXPECT_TRUE(nowhere.written.empty());
    // Into the suite's own folder as AT2, GM01-1.AT2 would replace the record it was read from.
    std::string before;
    std::string error;
    ASSERT_TRUE(readWholeFile(example.dir / "GM01-1.AT2", before, error));
    const SuiteWriteResult over =
        writeScaledRecords(example.suite, run, example.dir.path(), RecordFormat::At2, {});
    EXPECT_EQ(over.status, SuiteRunStatus::Refused);
    EXPECT_TRUE(over.written.empty());
    ASSERT_TRUE(over.error);
    EXPECT_NE(over.error->message.find("is the file GM01-1.AT2 of the suite"), std::string::npos)
        << over.error->message;
    // Comparing the whole text shows that the refusal came before the original record was opened
    // for writing.
    std::string after;
    ASSERT_TRUE(readWholeFile(example.dir / "GM01-1.AT2", after, error));
    EXPECT_EQ(before, after);
}

} // namespace
} // namespace kev
