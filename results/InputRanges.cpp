#include "results/InputRanges.h"

#include "data/Format.h"

namespace kev {

std::string rangeText(const InputRange& range) {
    return (range.lowIncluded ? "" : "above ") + formatShortest(range.low) +
           (range.lowIncluded ? " to " : " up to ") + formatShortest(range.high);
}

std::string boundsText(const InputRange& range, const char* name) {
    return formatShortest(range.low) + (range.lowIncluded ? " <= " : " < ") + name +
           " <= " + formatShortest(range.high) + ' ' + range.unit;
}

} // namespace kev
