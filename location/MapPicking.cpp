/*
 * Turns the input elements of the map page into a picked point: the texts are looked up by id, the
 * place text is checked as a list index, and a point that would change nothing is dropped.
 */
#include "location/MapPicking.h"

#include <algorithm>
#include <charconv>

namespace kev {

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// A place-list index from the page: digits only, within the list and past its entry 0.
int placeIndex(std::string_view text, std::size_t placeCount) {
    int index = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, index);
    // from_chars accepts a minus sign and stops at the first character it cannot use, so both are
    // tested here: "12a" leaves `stop` short of `end` and gives 0. With a `placeCount` of 5, "4"
    // gives 4 and "5" gives 0.
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end || index < 1 ||
        static_cast<std::size_t>(index) >= placeCount)
        return 0;
    return index;
}

} // namespace

std::string GetIdValue(const std::vector<PageInput>& inputs, std::string_view id) {
    std::string result;
    // The loop runs to the end, so a later match replaces an earlier one even when its value is
    // empty.
    for (const PageInput& input : inputs)
        if (equalIgnoringAsciiCase(input.id, id))
            result = input.value;
    return result;
}

std::optional<PickedPoint> pickedPoint(const std::vector<PageInput>& inputs,
                                       std::string_view latBox, std::string_view lonBox,
                                       std::size_t placeCount) {
    PickedPoint point{GetIdValue(inputs, "LatValue"), GetIdValue(inputs, "LngValue"),
                      placeIndex(GetIdValue(inputs, "PlaceValue"), placeCount)};
    if (point.lat.empty() || point.lng.empty())
        return std::nullopt;
    // The comparison is of text, not of numbers: "1.0" and "1.00" differ.
    if (point.place == 0 && point.lat == latBox && point.lng == lonBox)
        return std::nullopt;
    return point;
}

} // namespace kev
