#include "location/MapPicking.h"

#include <algorithm>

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

} // namespace

std::string GetIdValue(const std::vector<PageInput>& inputs, std::string_view id) {
    std::string result;
    for (const PageInput& input : inputs)
        if (equalIgnoringAsciiCase(input.id, id))
            result = input.value;
    return result;
}

std::optional<PickedPoint> pickedPoint(const std::vector<PageInput>& inputs,
                                       std::string_view latBox, std::string_view lonBox) {
    PickedPoint point{GetIdValue(inputs, "LatValue"), GetIdValue(inputs, "LngValue")};
    if (point.lat.empty() || point.lng.empty())
        return std::nullopt;
    if (point.lat == latBox && point.lng == lonBox)
        return std::nullopt;
    return point;
}

} // namespace kev
