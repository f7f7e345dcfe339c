#include "location/MapAddress.h"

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

} // namespace kev
