/*
 * Builds the texts that state the input limits from the same range constants that hold the limits,
 * so a changed limit changes its messages too; the header initialises its shared message strings
 * from the two message functions.
 */
#include "results/InputRanges.h"

#include "data/Format.h"

namespace kev {

namespace {

// "0.001 <= Ss <= 4 g"
std::string bounds(const InputRange& range, const char* name) {
    // The first sign follows lowIncluded and the second is fixed, the same comparison as
    // InputRange::holds makes.
    return formatShortest(range.low) + (range.lowIncluded ? " <= " : " < ") + name +
           " <= " + formatShortest(range.high) + ' ' + range.unit;
}

} // namespace

std::string rangeText(const InputRange& range) {
    return (range.lowIncluded ? "" : "above ") + formatShortest(range.low) +
           (range.lowIncluded ? " to " : " up to ") + formatShortest(range.high);
}

std::string tmaxRangeMessage() {
    return "Tmax must be a number above " + formatShortest(kTmaxRange.low) + ", up to " +
           formatShortest(kTmaxRange.high) + " seconds.";
}

std::string enteredValuesRangeMessage() {
    return "Hazard values must be decimal numbers with a point: " + bounds(kSsRange, "Ss") + ", " +
           bounds(kS1Range, "S1") + ", " + bounds(kTLRange, "TL") + ", and " +
           bounds(kPgaRange, "PGA") + " or left empty.";
}

} // namespace kev
