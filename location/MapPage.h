// HTMLStr: the map page the program carries, an interactive road map on which a click stores the
// clicked point in the hidden inputs "LatValue" and "LngValue" and drops a numbered marker. Its
// text is assets/map/MapPage.html, compiled in.
#pragma once

#include <string>
#include <string_view>

namespace kev {

extern const std::string_view HTMLStr;

// The page logs this after it has stored a clicked point; the window then reads the inputs.
inline constexpr std::string_view kUpdateCommandsNotice = "kev:update-commands";

// Current versions of the map service's script need a key: it is read from this environment
// variable at start and never built into the program or written anywhere.
inline constexpr const char* kMapKeyVariable = "KEV_GOOGLE_MAPS_KEY";

// The page with `apiKey` added to the script's address, percent-encoded so that it can only ever
// be a query value; the page as it stands when the key is empty.
std::string mapPageHtml(std::string_view apiKey);

} // namespace kev
