// The site as the outputs name it: the place, the coordinates as typed, or neither for values
// entered without a site. The chart, its SVG, the spectrum file and the report sheet build their
// site line from this one value, so that they never disagree on what a site without coordinates
// shows.
#pragma once

#include "results/CalculationRun.h"

#include <string>

namespace kev {

struct SiteLabel {
    // Each trimmed, with every control character a blank.
    std::string place;
    std::string lon;
    std::string lat;
    // A run from the grid always has its coordinates; entered values have them when one was
    // typed.
    bool withCoordinates = false;

    // "<place> (Long: <lon>, Lat: <lat>)", without the parts the site does not have.
    std::string line() const;
    // " (Long: <lon>, Lat: <lat>)", or nothing without coordinates.
    std::string coordinatesTail() const;
};

SiteLabel siteLabel(const SiteRequest& request);

} // namespace kev
