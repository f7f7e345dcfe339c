#include "location/MapAddress.h"

#include "data/Routines.h"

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

std::string siteMapAddress(std::string_view lonText, std::string_view latText) {
    if (lonText.empty() || latText.empty())
        return mapViewAddress("-6.9500", "107.6167");
    return mapViewAddress(trimControls(latText), trimControls(lonText));
}

} // namespace kev
