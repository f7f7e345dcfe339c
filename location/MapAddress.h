// Addresses of the online map service (the Google Maps web site).
#pragma once

#include <string>
#include <string_view>

namespace kev {

inline constexpr std::string_view kMapServiceHost = "https://www.google.com";

// The map centred on the point at zoom level 8: "/maps/@<lat>,<lon>,8z" on the service's host,
// latitude first, both texts exactly as given.
std::string mapViewAddress(std::string_view latText, std::string_view lonText);

// The map of a site as the coordinate boxes hold it: latitude first, each text trimmed of blanks
// and control characters; a default place when either text is empty.
std::string siteMapAddress(std::string_view lonText, std::string_view latText);

} // namespace kev
