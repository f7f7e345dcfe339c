#include "location/MapAddress.h"

#include "data/Format.h"
#include "data/Routines.h"

namespace kev {

namespace {

// Where a run moves the map when a coordinate box is empty.
constexpr std::string_view kDefaultPlaceLat = "-6.9500";
constexpr std::string_view kDefaultPlaceLon = "107.6167";

} // namespace

std::string mapViewAddress(std::string_view latText, std::string_view lonText) {
    std::string address(kMapServiceHost);
    address += "/maps/@";
    address += latText;
    address += ',';
    address += lonText;
    address += ",8z";
    return address;
}

std::string siteMapAddress(std::string_view lonText, std::string_view latText) {
    if (lonText.empty() || latText.empty())
        return mapViewAddress(kDefaultPlaceLat, kDefaultPlaceLon);
    return mapViewAddress(trimControls(latText), trimControls(lonText));
}

std::optional<MapPoint> boxesMapPoint(std::string_view lonText, std::string_view latText) {
    const auto lon = readCoordinate(lonText);
    const auto lat = readCoordinate(latText);
    if (!lon || !lat)
        return std::nullopt;
    return MapPoint{*lat, *lon};
}

std::optional<MapPoint> siteMapPoint(std::string_view lonText, std::string_view latText) {
    if (lonText.empty() || latText.empty())
        return boxesMapPoint(kDefaultPlaceLon, kDefaultPlaceLat);
    return boxesMapPoint(lonText, latText);
}

std::string offlineMapAddress(MapPoint centre, int zoom, std::optional<MapPoint> site) {
    std::string address(kOfflineMapScheme);
    address += "://";
    address += kOfflineMapHost;
    address += "/offline/index.html?view=";
    address += formatShortest(centre.lat);
    address += ',';
    address += formatShortest(centre.lon);
    address += ',';
    address += formatInt(zoom, 0);
    if (site) {
        address += "&site=";
        address += formatShortest(site->lat);
        address += ',';
        address += formatShortest(site->lon);
    }
    return address;
}

} // namespace kev
