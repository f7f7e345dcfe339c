// Reading a point picked on the embedded map page: the page keeps the clicked latitude and
// longitude in two hidden inputs, "LatValue" and "LngValue", which the window reads.
#pragma once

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
};

// The point to write into the coordinate boxes: the two inputs' texts, unchanged, when both are
// non-empty and differ from what the boxes hold; otherwise nothing.
std::optional<PickedPoint> pickedPoint(const std::vector<PageInput>& inputs,
                                       std::string_view latBox, std::string_view lonBox);

} // namespace kev
