/*
 * Holds the map page's text as a constant and hands out copies of it, with the percent-encoded key
 * spliced into the query of the script's address.
 */
#include "location/MapPage.h"

namespace kev {

const std::string_view HTMLStr =
#include "location/MapPageHtml.inc"
    ;

std::string mapPageHtml(std::string_view apiKey) {
    std::string page(HTMLStr);
    if (apiKey.empty())
        return page;
    std::string encoded;
    for (const char c : apiKey) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            encoded += c;
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            // Three characters stand for the byte, high half first: a space, 0x20, becomes "%20".
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    constexpr std::string_view query = "/maps/api/js?sensor=true";
    // Only the first occurrence takes the key; a page without this query is returned unchanged.
    if (const auto at = page.find(query); at != std::string::npos)
        page.insert(at + query.size(), "&key=" + encoded);
    return page;
}

} // namespace kev
