// Reading a point picked on the embedded map page: the page keeps the clicked latitude and
// longitude in two hidden inputs, "LatValue" and "LngValue", which the window reads. The offline
// map also keeps, in "PlaceValue", the place-list index of the place picked (a click on a place or
// a place chosen in its search), and leaves it empty for any other point.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// An input element of the page's body, in document order.
struct PageInput {
    std::string id;
    std::string value; // empty when the element has none
};

// The value of the input whose id is `id`, ASCII letter case ignored; the last such input in
// document order wins; empty when there is none.
std::string GetIdValue(const std::vector<PageInput>& inputs, std::string_view id);

struct PickedPoint {
    std::string lat;
    std::string lng;
    // The index in the place list of the place picked; 0 (the user's own input) when the point
    // is no place's.
    int place = 0;
};

// The point to write into the coordinate boxes: the two inputs' texts, unchanged, when both are
// non-empty and either differ from what the boxes hold or a place was picked; otherwise nothing.
// "PlaceValue" counts only as a whole decimal number from 1 to `placeCount` - 1; anything else
// reads as no place.
std::optional<PickedPoint> pickedPoint(const std::vector<PageInput>& inputs,
                                       std::string_view latBox, std::string_view lonBox,
                                       std::size_t placeCount = 0);

} // namespace kev
