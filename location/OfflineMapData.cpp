/*
 * Builds one script text by appending to a single string that the helpers pass along by reference.
 * The places, the land and the hazard field are each written as bare object members, and
 * offlineMapScript supplies the enclosing braces and the commas between them. Each helper
 * therefore leaves no trailing comma, and a new section needs its own separator there. Nothing is
 * parsed back or checked, so the layout of the arrays is a contract with the page that reads them.
 */
#include "location/OfflineMapData.h"

#include "data/Format.h"
#include "data/TextEncoding.h"
#include "location/HazardScales.h"

#include <cmath>
#include <cstdint>

namespace kev {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Escaped output is pure ASCII whatever the text holds. Utf8 passes bytes from 0x80 up unchanged,
// so the text given must already be valid UTF-8.
enum class Text { Escaped, Utf8 };

void appendEscape(std::string& out, char32_t code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(code >> shift) & 15];
}

// A JSON string. Quotes, backslashes and control characters are escaped, and so is "<", so that
// no text can close a script element; escaped text (the names users and files give) has its
// characters beyond ASCII escaped too, the program's own UTF-8 texts keep them.
void appendString(std::string& out, std::string_view text, Text encoding = Text::Escaped) {
    out += '"';
    if (encoding == Text::Escaped) {
        for (const char32_t code : utf8CodePoints(text)) {
            if (code == U'"' || code == U'\\') {
                out += '\\';
                out += static_cast<char>(code);
            } else if (code < 0x20 || code >= 0x7f || code == U'<') {
                if (code > 0xFFFF) { // a surrogate pair
                    appendEscape(out, 0xD800 + ((code - 0x10000) >> 10));
                    appendEscape(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
                } else {
                    appendEscape(out, code);
                }
            } else {
                out += static_cast<char>(code);
            }
        }
        out += '"';
        return;
    }
    for (const char c : text) {
        // Plain char may be signed; without the cast, bytes of multi-byte characters could compare
        // as below 0x20 and be escaped one by one.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f || c == '<') {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double value) {
    out += formatShortest(value);
}

// Rounds to a whole number instead of cutting off: 106.8167 degrees becomes 106817. Whole
// thousandths keep the long coast lists short.
void appendThousandths(std::string& out, double degrees) {
    out += formatInt(std::llrint(degrees * 1000.0), 0);
}

// Starting at bit 20 leaves out the alpha byte: 0xFF12AB34 is written as "#12ab34".
void appendColour(std::string& out, std::uint32_t argb) {
    out += "\"#";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kHex[(argb >> shift) & 15];
    out += '"';
}

void appendPlaces(std::string& out, const std::vector<std::string>& list, const PlaceTable& table) {
    out += "\"places\":[";
    bool first = true;
    // Entry 0 is the user's own input and has no fixed position, so the list starts at 1.
    for (std::size_t k = 1; k < list.size(); ++k) {
        const int id = static_cast<int>(k);
        // The range test must come first, as it guards the table lookup; the list may be longer
        // than the table.
        if (!PlaceTable::contains(id) || table[id].id == 0)
            continue;
        // Skipped records make k useless for telling the first item written, hence the flag.
        if (!first)
            out += ',';
        first = false;
        out += '[';
        appendString(out, list[k]);
        out += ',';
        appendNumber(out, table[id].bujur);
        out += ',';
        appendNumber(out, table[id].lintang);
        out += ',';
        // The list index is written out because skipped records leave gaps: a place's position in
        // this array need not equal its index.
        out += formatInt(id, 0);
        out += ']';
    }
    out += ']';
}

// The name goes out unescaped, so it must be a plain literal. Each line becomes one flat array,
// lon, lat, lon, lat, and an empty list still gives a valid "[]".
void appendLines(std::string& out, std::string_view name, const std::vector<GeoPolyline>& lines) {
    out += '"';
    out += name;
    out += "\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += ',';
        out += '[';
        for (std::size_t j = 0; j < lines[i].size(); ++j) {
            if (j > 0)
                out += ',';
            appendThousandths(out, lines[i][j].lon);
            out += ',';
            appendThousandths(out, lines[i][j].lat);
        }
        out += ']';
    }
    out += ']';
}

void appendLand(std::string& out, const LandShapes& land) {
    // The order is west, south, east, north, which differs from the field order of GeoBox.
    out += "\"box\":[";
    appendNumber(out, land.box.west);
    out += ',';
    appendNumber(out, land.box.south);
    out += ',';
    appendNumber(out, land.box.east);
    out += ',';
    appendNumber(out, land.box.north);
    out += "],";
    appendLines(out, "islands", land.islands);
    out += ',';
    appendLines(out, "cutLand", land.cutLand);
    out += ',';
    appendLines(out, "cutCoast", land.cutCoast);
}

void appendHazardLayer(std::string& out, const HazardGrid& grid, const HazardScale& scale) {
    out += "{\"name\":";
    appendString(out, scale.name, Text::Utf8);
    out += ",\"unit\":";
    appendString(out, scale.unit, Text::Utf8);
    out += ",\"classes\":[";
    for (std::size_t i = 0; i < scale.classes.size(); ++i) {
        if (i > 0)
            out += ',';
        out += '[';
        appendColour(out, scale.classes[i].colour);
        out += ',';
        appendString(out, scale.classes[i].label, Text::Utf8);
        out += ']';
    }
    out += "],\"cells\":\"";
    // Rows run from the highest latitude down, so the node in row r and column c is letter r *
    // columns + c. Class 0 is "A" and class 2 is "C"; the letters hold for up to 26 classes.
    for (int lat = HazardGrid::kLatLast; lat >= HazardGrid::kLatFirst; --lat)
        for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon)
            out += static_cast<char>('A' + classIndex(scale, grid.at(lon, lat, scale.slot)));
    out += "\"}";
}

void appendHazard(std::string& out, const HazardGrid* grid, const GridNotice& notice) {
    out += "\"hazard\":";
    // A null grid gives "hazard":null, and the notice is then not written at all.
    if (!grid) {
        out += "null";
        return;
    }
    out += "{\"notice\":";
    appendString(out, notice.text);
    out += ",\"demonstration\":";
    out += notice.demonstration ? "true" : "false";
    out += ",\"west\":";
    // Node indices count tenths of a degree, so 945 would mean 94.5; dividing by 10.0 keeps the
    // fraction that integer division would lose. The literal step of 0.1 below rests on the same
    // unit.
    appendNumber(out, HazardGrid::kLonFirst / 10.0);
    out += ",\"north\":";
    appendNumber(out, HazardGrid::kLatLast / 10.0);
    out += ",\"step\":0.1,\"columns\":";
    out += formatInt(HazardGrid::kLonCount, 0);
    out += ",\"rows\":";
    out += formatInt(HazardGrid::kLatCount, 0);
    out += ",\"layers\":[";
    bool first = true;
    for (const int slot : kOfflineMapHazardSlots) {
        if (!first)
            out += ',';
        first = false;
        appendHazardLayer(out, *grid, hazardScaleOf(slot));
    }
    out += "]}";
}

} // namespace

std::string offlineMapScript(const std::vector<std::string>& placeList, const PlaceTable& places,
                             const LandShapes& land, const HazardGrid* grid,
                             const GridNotice& notice) {
    std::string out = "kevMapData = {";
    appendPlaces(out, placeList, places);
    out += ',';
    appendLand(out, land);
    out += ',';
    appendHazard(out, grid, notice);
    out += "};\n";
    return out;
}

} // namespace kev
