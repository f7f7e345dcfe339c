/*
 * Writes the addresses of the online and offline maps and reads the notices that come back from
 * the offline one. The texts of the coordinate boxes go two ways: as trimmed text into the online
 * address, or as numbers into a map point, with the same default place for an empty box. The
 * functions that take the boxes expect longitude first, while addresses, notices and MapPoint put
 * latitude first.
 */
#include "location/MapAddress.h"

#include "data/Format.h"
#include "data/Routines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kev {

std::string mapViewAddress(std::string_view latText, std::string_view lonText) {
    std::string address(kMapServiceHost);
    address += "/maps/@";
    address += latText;
    address += ',';
    address += lonText;
    address += ",8z";
    return address;
}

// Emptiness is tested before trimming, so a box that holds only blanks does not lead to the
// default place.
std::string siteMapAddress(std::string_view lonText, std::string_view latText) {
    if (lonText.empty() || latText.empty())
        return mapViewAddress(kEmptyBoxesPlaceLat, kEmptyBoxesPlaceLon);
    // The order turns round here. Both are plain texts, so the compiler would not notice a swap.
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
    // Must stay the same test as in siteMapAddress, or the two maps would show different places
    // for the same boxes.
    if (lonText.empty() || latText.empty())
        return boxesMapPoint(kEmptyBoxesPlaceLon, kEmptyBoxesPlaceLat);
    return boxesMapPoint(lonText, latText);
}

std::string offlineMapAddress(MapPoint centre, int zoom, std::optional<MapPoint> site,
                              std::string_view hazard) {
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
    if (!hazard.empty()) {
        // The name goes in unescaped, so it has to be one that needs no escaping, such as the
        // letters and digits readViewNotice accepts.
        address += "&hazard=";
        address += hazard;
    }
    return address;
}

std::optional<OfflineView> readViewNotice(std::string_view notice) {
    if (!notice.starts_with(kViewNotice))
        return std::nullopt;
    std::string_view rest = notice.substr(kViewNotice.size());
    std::string_view fields[4];
    // The first three fields end at a comma, which is required even when no layer follows:
    // "kev:view -6.2,106.8,8," has an empty fourth field. That field takes all the rest, so a
    // surplus comma lands in it and fails the letter and digit test.
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? rest.find(',') : rest.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        fields[i] = rest.substr(0, comma);
        rest.remove_prefix(i < 3 ? comma + 1 : comma);
    }
    const auto lat = tryStof(fields[0]);
    const auto lon = tryStof(fields[1]);
    int zoom = -1;
    const auto [end, error] =
        std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), zoom);
    // Comparing `end` with the field's end refuses a zoom with anything after the digits, such as
    // "8.5". An empty layer name passes, since all_of is true for an empty range.
    if (!lat || !lon || std::abs(*lat) > 90.0 || std::abs(*lon) > 180.0 || fields[2].empty() ||
        error != std::errc() || end != fields[2].data() + fields[2].size() || zoom < 0 ||
        zoom > 30 || fields[3].size() > 8 ||
        !std::all_of(fields[3].begin(), fields[3].end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        }))
        return std::nullopt;
    return OfflineView{{*lat, *lon}, zoom, std::string(fields[3])};
}

} // namespace kev
