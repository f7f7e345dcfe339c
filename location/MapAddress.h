// Addresses of the web maps: the online map service (the Google Maps web site) and the program's
// own offline map.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kev {

// The site the window opens with: its coordinate boxes and the map's first view (Jakarta).
inline constexpr std::string_view kOpeningSiteLon = "106.8167";
inline constexpr std::string_view kOpeningSiteLat = "-6.1750";
// Where a run moves the map service's page when a coordinate box is empty (Bandung), as the
// program always has; the run itself is then refused or takes latitude 0.
inline constexpr std::string_view kEmptyBoxesPlaceLon = "107.6167";
inline constexpr std::string_view kEmptyBoxesPlaceLat = "-6.9500";

inline constexpr std::string_view kMapServiceHost = "https://www.google.com";

// The map centred on the point at zoom level 8: "/maps/@<lat>,<lon>,8z" on the service's host,
// latitude first, both texts exactly as given.
std::string mapViewAddress(std::string_view latText, std::string_view lonText);

// The map of a site as the coordinate boxes hold it: latitude first, each text trimmed of blanks
// and control characters; a default place when either text is empty.
std::string siteMapAddress(std::string_view lonText, std::string_view latText);

// A point of a map, in degrees.
struct MapPoint {
    double lat = 0.0;
    double lon = 0.0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// The zoom level at which the maps show a site, the ",8z" of the service's addresses.
inline constexpr int kSiteZoom = 8;

// The point of the coordinate boxes' texts, each trimmed of blanks and control characters;
// nothing when either is not a number.
std::optional<MapPoint> boxesMapPoint(std::string_view lonText, std::string_view latText);

// The point to which a calculation run moves the map, by the rule of siteMapAddress: the default
// place when either text is empty; nothing when a text is not a number.
std::optional<MapPoint> siteMapPoint(std::string_view lonText, std::string_view latText);

// The offline map is served by the program under this scheme and host; nothing of it comes
// from the network.
inline constexpr std::string_view kOfflineMapScheme = "kevmap";
inline constexpr std::string_view kOfflineMapHost = "map";

// The offline map page centred on `centre` at `zoom`, with the marker of the last computed site
// when there is one and the hazard layer named `hazard` when it is not empty:
// "kevmap://map/offline/index.html?view=<lat>,<lon>,<zoom>&site=<lat>,<lon>&hazard=<name>".
std::string offlineMapAddress(MapPoint centre, int zoom, std::optional<MapPoint> site,
                              std::string_view hazard = {});

// What the offline map shows, as it tells the window whenever it has moved or changed its layer:
// "kev:view <lat>,<lon>,<zoom>,<hazard layer or nothing>".
inline constexpr std::string_view kViewNotice = "kev:view ";
struct OfflineView {
    MapPoint centre;
    int zoom = kSiteZoom;
    std::string hazard; // a name of letters and digits, or empty for none
    friend bool operator==(const OfflineView&, const OfflineView&) = default;
};
// The view of a notice; nothing for any other text, a point outside the earth's coordinates, a
// zoom outside 0 to 30, or a layer name that is not up to 8 ASCII letters and digits.
std::optional<OfflineView> readViewNotice(std::string_view notice);

} // namespace kev
