/*
 * Words an InputRange for messages and reads typed numbers against it, so the limits shown and the
 * limits applied come from the same values.
 */
#include "results/InputRanges.h"

#include "data/Format.h"
#include "data/Routines.h"

namespace kev {

std::string rangeText(const InputRange& range) {
    return (range.lowIncluded ? "" : "above ") + formatShortest(range.low) +
           (range.lowIncluded ? " to " : " up to ") + formatShortest(range.high);
}

std::string boundsText(const InputRange& range, const char* name) {
    return formatShortest(range.low) + (range.lowIncluded ? " <= " : " < ") + name +
           " <= " + formatShortest(range.high) + ' ' + range.unit;
}

std::optional<double> readWithin(std::string_view text, const InputRange& range) {
    const auto value = tryStof(trimControls(text));
    if (!value || !range.holds(*value))
        return std::nullopt;
    // Adding 0.0 turns -0.0 into 0.0 and leaves other numbers unchanged.
    return *value + 0.0;
}

} // namespace kev
