/*
 * Puts the typed texts of a ground-motion request through readSiteRequest and checks the numbers
 * or the refusal that come out. A helper fills in the site, Tmax and class, so a row of the table
 * states just the motion texts and what differs from the defaults. Period, range and extra periods
 * act together: they set the range of the match to the target and can raise Tmax above the one
 * asked for. The second test covers the class index and a request with no records.
 */
#include "results/SiteRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kev {
namespace {

// A request of class SD at a site, Tmax 6 s, with the records' texts given.
SiteRequest requestWith(const MotionTexts& motions,
                        int classIndex = static_cast<int>(SiteClass::SD)) {
    SiteRequest request;
    request.lonText = "106.8";
    request.latText = "-6.2";
    request.tmaxText = "6";
    request.classIndex = classIndex;
    request.motions = motions;
    return request;
}

TEST(MotionsRequest, EachTextIsReadWithinItsRangeOrRefused) {
    // Rows are filled by position, so a new member belongs at the end, with a default; put
    // earlier, it would shift the values of the rows. The default Tmax of 6 is the one requestWith
    // asks for, and must change with it.
    const struct Case {
        MotionTexts texts;
        std::optional<RefusalCode> refusal;
        double lower = 0.0, upper = 0.0, Tmax = 6.0;
        std::optional<double> tmaxAsked;
        std::vector<double> extra;
        double damping = 0.05;
        std::string format = "at2";
    } cases[] = {
        // 0.2 T to 2.0 T, within Tmax.
        {{"s.csv", "1.5"}, std::nullopt, 0.3, 3.0},
        // 2.0 T beyond Tmax: Tmax is raised to it, and the one asked for kept.
        {{"s.csv", "5"}, std::nullopt, 1.0, 10.0, 10.0, 6.0},
        {{"s.csv", "", "0.5,2"}, std::nullopt, 0.5, 2.0},
        // An extra period beyond the range raises Tmax too.
        {{"s.csv", "", " 0.5 , 2 ", "0.1,8"}, std::nullopt, 0.5, 2.0, 8.0, 6.0, {0.1, 8.0}},
        {{"s.csv", "1", "", "", "2"}, std::nullopt, 0.2, 2.0, 6.0, std::nullopt, {}, 0.02},
        {{"s.csv", "1", "", "", "", "out", "Time-Value"},
         std::nullopt,
         0.2,
         2.0,
         6.0,
         std::nullopt,
         {},
         0.05,
         "time-value"},
        {{"s.csv"}, RefusalCode::MotionPeriodOrRange},
        {{"s.csv", "1", "0.5,2"}, RefusalCode::MotionPeriodOrRange},
        {{"s.csv", "0"}, RefusalCode::MotionPeriodOutOfRange},
        {{"s.csv", "10.5"}, RefusalCode::MotionPeriodOutOfRange},
        // The periods of the two directions: the range is the larger's.
        {{"s.csv", "0.8,1.2"}, std::nullopt, 0.24, 2.4},
        {{"s.csv", "1,2,3"}, RefusalCode::MotionPeriodOutOfRange},
        {{"s.csv", "1,"}, RefusalCode::MotionPeriodOutOfRange},
        {{"s.csv", "", "2,0.5"}, RefusalCode::MotionRangeBad},
        {{"s.csv", "", "1,1"}, RefusalCode::MotionRangeBad},
        {{"s.csv", "", "0.5"}, RefusalCode::MotionRangeBad},
        {{"s.csv", "", "0.5,2,3"}, RefusalCode::MotionRangeBad},
        {{"s.csv", "", "0.5,21"}, RefusalCode::MotionRangeBad},
        {{"s.csv", "1", "", "0.1,x"}, RefusalCode::MotionPeriodsBad},
        {{"s.csv", "1", "", "0.1,,2"}, RefusalCode::MotionPeriodsBad},
        {{"s.csv", "1", "", "-1"}, RefusalCode::MotionPeriodsBad},
        {{"s.csv", "1", "", "", "31"}, RefusalCode::MotionDampingOutOfRange},
        {{"s.csv", "1", "", "", "5%"}, RefusalCode::MotionDampingOutOfRange},
        {{"s.csv", "1", "", "", "", "out", "csv"}, RefusalCode::MotionRecordFormatUnknown},
    };
    for (const Case& c : cases) {
        const SiteRead read = readSiteRequest(requestWith(c.texts));
        // The suite and output texts are the same or irrelevant across rows, so the label names a
        // failing row by the other five.
        const std::string label = c.texts.period + "|" + c.texts.range + "|" + c.texts.periods +
                                  "|" + c.texts.damping + "|" + c.texts.recordFormat;
        if (c.refusal) {
            ASSERT_TRUE(read.refusal) << label;
            EXPECT_EQ(read.refusal->code, *c.refusal) << label;
            EXPECT_FALSE(read.request.motionRequest) << label;
            // A refused row states no expected numbers and its motionRequest is empty, so the
            // checks below, which dereference it, must not be reached.
            continue;
        }
        ASSERT_TRUE(read.ok()) << label;
        ASSERT_TRUE(read.request.motionRequest) << label;
        const MotionRequest& m = *read.request.motionRequest;
        // The limits are computed, so they are compared within rounding: the periods 0.8 and 1.2
        // give 0.2 x 1.2 = 0.24 and 2.0 x 1.2 = 2.4.
        EXPECT_DOUBLE_EQ(m.rangeLower, c.lower) << label;
        EXPECT_DOUBLE_EQ(m.rangeUpper, c.upper) << label;
        EXPECT_DOUBLE_EQ(read.request.Tmax, c.Tmax) << label;
        // Empty unless Tmax was raised: for T = 5 s the range ends at 10 s, so Tmax is 10 and this
        // keeps 6.
        EXPECT_EQ(m.tmaxAsked, c.tmaxAsked) << label;
        EXPECT_EQ(m.extraPeriods, c.extra) << label;
        EXPECT_DOUBLE_EQ(m.damping, c.damping) << label;
        EXPECT_EQ(m.recordFormat, c.format) << label;
        EXPECT_EQ(m.suite, "s.csv");
    }
}

TEST(MotionsRequest, RecordsNeedOneClassAndARequestWithoutThemHasNone) {
    // A period of 1 s is valid for these texts, so the class index of -1 is what brings the
    // refusal.
    const SiteRead all = readSiteRequest(requestWith({"s.csv", "1"}, -1));
    ASSERT_TRUE(all.refusal);
    EXPECT_EQ(all.refusal->code, RefusalCode::MotionsNeedOneClass);

    SiteRequest plain = requestWith({"s.csv", "1"});
    plain.motions.reset();
    const SiteRead read = readSiteRequest(plain);
    EXPECT_TRUE(read.ok());
    EXPECT_FALSE(read.request.motionRequest);
    EXPECT_DOUBLE_EQ(read.request.Tmax, 6.0);
}

} // namespace
} // namespace kev
