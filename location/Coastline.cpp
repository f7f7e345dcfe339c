/*
 * Reads the text in one pass, line by line, into polylines in degrees. The first line that is
 * neither blank nor a comment has to be the count line, and the lines after it become one polyline
 * each, their steps summed into positions. The totals are compared once the text is used up, so a
 * file cut short is refused as a whole. On failure the caller gets an empty coast with the error,
 * not the part already read.
 */
#include "location/Coastline.h"

#include <charconv>
#include <cstddef>

namespace kev {

namespace {

constexpr std::string_view kMagic = "KEVCOAST";
constexpr long kVersion = 1;

// The integers of one line, separated by blanks; false at anything else.
bool readIntegers(std::string_view line, std::vector<long>& numbers) {
    // The vector is reused from line to line, so the numbers of the line before must go first.
    numbers.clear();
    const char* at = line.data();
    const char* end = line.data() + line.size();
    while (at < end) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        long value = 0;
        const auto [next, ec] = std::from_chars(at, end, value);
        // from_chars stops at the first character it can't use: "12,5" yields 12 and is refused at
        // the comma. A number too large for long sets ec.
        if (ec != std::errc() || (next < end && *next != ' '))
            return false;
        numbers.push_back(value);
        at = next;
    }
    return true;
}

} // namespace

CoastlineReadResult parseCoastline(std::string_view text) {
    CoastlineReadResult result;
    const auto fail = [&result](std::size_t lineNumber, std::string_view what) {
        result.ok = false;
        result.coast = {};
        result.error = "line " + std::to_string(lineNumber) + ": " + std::string(what);
        return result;
    };

    bool counted = false;
    std::size_t expectedLines = 0;
    std::size_t expectedPoints = 0;
    std::size_t points = 0;
    std::size_t lineNumber = 0;
    std::vector<long> numbers;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        if (!counted) {
            if (!line.starts_with(kMagic))
                return fail(lineNumber, "not a coastline file");
            // Negative counts are refused here because the casts below would turn them into huge
            // ones.
            if (!readIntegers(line.substr(kMagic.size()), numbers) || numbers.size() != 3 ||
                numbers[1] < 0 || numbers[2] < 0)
                return fail(lineNumber, "bad count line");
            if (numbers[0] != kVersion)
                return fail(lineNumber, "unknown coastline file version");
            expectedLines = static_cast<std::size_t>(numbers[1]);
            expectedPoints = static_cast<std::size_t>(numbers[2]);
            counted = true;
            continue;
        }

        if (!readIntegers(line, numbers) || numbers.size() < 4 || numbers.size() % 2 != 0)
            return fail(lineNumber, "a polyline needs two or more points of two integers");
        GeoPolyline polyline;
        polyline.reserve(numbers.size() / 2);
        long lon = 0;
        long lat = 0;
        // The sums stay in whole thousandths and are divided last, so no rounding error builds up
        // and pieces that share a point get equal doubles, which joinPieces needs to find it.
        // "106800 -6100 25 -10" gives (106.8, -6.1) and (106.825, -6.11).
        for (std::size_t i = 0; i < numbers.size(); i += 2) {
            lon += numbers[i];
            lat += numbers[i + 1];
            polyline.push_back(
                {static_cast<double>(lon) / 1000.0, static_cast<double>(lat) / 1000.0});
        }
        points += polyline.size();
        result.coast.lines.push_back(std::move(polyline));
    }

    if (!counted)
        return fail(lineNumber, "no count line");
    if (result.coast.lines.size() != expectedLines || points != expectedPoints)
        return fail(lineNumber, "the polylines and points do not match the count line");
    result.ok = true;
    return result;
}

} // namespace kev
