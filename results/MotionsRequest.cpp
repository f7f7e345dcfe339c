/*
 * Turns the texts a user entered for a motions run into a checked MotionRequest. readMotionTexts
 * goes through the fields in a fixed order and returns at the first bad one with its refusal code,
 * so the request is then only partly filled and the refusal has to be looked at first. Optional
 * fields left blank keep the request's defaults. readList does the splitting and range checks for
 * the fields that take several numbers.
 */
#include "results/MotionsRequest.h"

#include "data/Routines.h"
#include "motions/SuiteScaling.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kev {

namespace {

// The numbers of a list separated by commas, each within `range`; nothing when one is not, or
// the list has more than `most`. An empty text is an empty list.
std::optional<std::vector<double>> readList(std::string_view text, const InputRange& range,
                                            std::size_t most) {
    // An empty list and no list are different results: blank text gives the first, a bad number or
    // one too many the second. Callers rely on this to tell a field left out from a wrong one.
    std::vector<double> values;
    text = trimControls(text);
    if (text.empty())
        return values;
    while (true) {
        // Without a comma, find gives npos and substr takes the rest as the last number. For
        // "0.5,1.2" the first pass reads 0.5 and leaves "1.2", the second reads it and returns.
        const std::size_t comma = text.find(',');
        const auto value = readWithin(text.substr(0, comma), range);
        // The count is tested before the value is added, so a list of exactly `most` numbers
        // passes and the next one is refused.
        if (!value || values.size() == most)
            return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos)
            return values;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

MotionRead readMotionTexts(const MotionTexts& texts) {
    MotionRead read;
    MotionRequest& r = read.request;
    r.suite = texts.suite;
    r.records = texts.records;
    const bool period = !trimControls(texts.period).empty();
    const bool range = !trimControls(texts.range).empty();
    // Equal flags mean that both fields were filled or neither was; exactly one of them must set
    // the range.
    if (period == range) {
        read.refusal = Refusal{RefusalCode::MotionPeriodOrRange};
        return read;
    }
    if (period) {
        // The period of each direction: the range is the largest's.
        const auto periods = readList(texts.period, kMotionPeriodRange, 2);
        // The test for an empty list also protects the dereference of max_element below.
        if (!periods || periods->empty()) {
            read.refusal = Refusal{RefusalCode::MotionPeriodOutOfRange};
            return read;
        }
        r.period = *std::max_element(periods->begin(), periods->end());
        const PeriodRange from = rangeFromPeriod(*r.period);
        r.rangeLower = from.lower;
        r.rangeUpper = from.upper;
    } else {
        const auto ends = readList(texts.range, kMotionRangeEnd, 2);
        // Exactly two ends in rising order are accepted; equal ends are refused, as they span no
        // range.
        if (!ends || ends->size() != 2 || !((*ends)[0] < (*ends)[1])) {
            read.refusal = Refusal{RefusalCode::MotionRangeBad};
            return read;
        }
        r.rangeLower = (*ends)[0];
        r.rangeUpper = (*ends)[1];
    }
    const auto extra = readList(texts.periods, kMotionRangeEnd, kMostExtraPeriods);
    if (!extra) {
        read.refusal = Refusal{RefusalCode::MotionPeriodsBad};
        return read;
    }
    r.extraPeriods = *extra;
    // Damping is entered in percent and kept as a fraction: 5 becomes 0.05. The limits apply to
    // the percent value, before the division.
    if (!trimControls(texts.damping).empty()) {
        const auto damping = readWithin(texts.damping, kDampingRange);
        if (!damping) {
            read.refusal = Refusal{RefusalCode::MotionDampingOutOfRange};
            return read;
        }
        r.damping = *damping / 100.0;
    }
    // Trimming only decides whether the field is blank; the text itself is stored as entered.
    if (!trimControls(texts.recordsOut).empty())
        r.recordsOut = texts.recordsOut;
    // Compared and stored in lower case, so "AT2" is accepted and kept as "at2".
    const std::string format = asciiLowerCase(trimControls(texts.recordFormat));
    if (!format.empty()) {
        if (format != "at2" && format != "column" && format != "time-value") {
            read.refusal = Refusal{RefusalCode::MotionRecordFormatUnknown};
            return read;
        }
        r.recordFormat = format;
    }
    // The two matching fields below are checked even when no matching is asked for, so a bad
    // tolerance refuses the request either way.
    r.match = texts.match;
    if (!trimControls(texts.matchTolerance).empty()) {
        const auto tolerance = readWithin(texts.matchTolerance, kMatchToleranceRange);
        if (!tolerance) {
            read.refusal = Refusal{RefusalCode::MotionMatchToleranceOutOfRange};
            return read;
        }
        r.matchTolerance = *tolerance / 100.0;
    }
    if (!trimControls(texts.matchIterations).empty()) {
        const auto iterations = readWithin(texts.matchIterations, kMatchIterationsRange);
        // A fraction such as 12.5 is refused here, so the cast to int below drops nothing.
        if (!iterations || *iterations != std::trunc(*iterations)) {
            read.refusal = Refusal{RefusalCode::MotionMatchIterationsOutOfRange};
            return read;
        }
        r.matchIterations = static_cast<int>(*iterations);
    }
    return read;
}

// The extra periods may lie beyond the range: an upper end of 2.2 with extras 0.5 and 3 gives 3.
// Without extras it is the upper end itself, so the range must be filled in first.
double motionLongestPeriod(const MotionRequest& request) {
    double longest = request.rangeUpper;
    for (const double T : request.extraPeriods)
        longest = std::max(longest, T);
    return longest;
}

} // namespace kev
