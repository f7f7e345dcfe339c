// Addresses of the online map service (the Google Maps web site).
#pragma once

#include <string>
#include <string_view>

namespace kev {

inline constexpr std::string_view kMapServiceHost = "https://www.google.com";

// The map centred on the point at zoom level 8: "/maps/@<lat>,<lon>,8z" on the service's host,
// latitude first, both texts exactly as given.
std::string mapViewAddress(std::string_view latText, std::string_view lonText);

} // namespace kev
