/*
 * Builds the site's label from the request's typed texts, cleaned of control characters, and joins
 * place and coordinates into one line.
 */
#include "results/SiteLabel.h"

#include "data/Routines.h"

namespace kev {

namespace {

std::string cleaned(std::string_view typed) {
    return blankControls(trimControls(typed));
}

} // namespace

std::string SiteLabel::coordinatesTail() const {
    return withCoordinates ? " (Long: " + lon + ", Lat: " + lat + ")" : std::string();
}

std::string SiteLabel::line() const {
    const std::string tail = coordinatesTail();
    // Without a place, the tail loses its leading blank; an empty tail is tested first, since
    // substr(1) would throw on it.
    return place.empty() ? tail.empty() ? std::string() : tail.substr(1) : place + tail;
}

SiteLabel siteLabel(const SiteRequest& request) {
    SiteLabel label{cleaned(request.placeText), cleaned(request.lonText), cleaned(request.latText)};
    label.withCoordinates = !request.entered || !label.lon.empty() || !label.lat.empty();
    return label;
}

} // namespace kev
