/*
 * Converts a delimited place list into fixed-width lines, one for each input line, gathering the
 * whole text in memory before a single write.
 */
#include "location/PlaceListExport.h"

#include "data/FileIO.h"
#include "data/Format.h"
#include "data/Routines.h"

namespace kev {

std::string exportPlaceLine(std::string_view line) {
    int tokenCount = 0;
    TokLis tokens;
    StrParse(line, ",;", tokenCount, tokens);
    // Fields are taken from index 1 on: "7,Bandung,107.6,-6.9" gives id "  7", the name padded to
    // 20 characters, then "  107.600000" and "   -6.900000".
    return "   '" + formatInt(kev::stoi(tokens[1]), 3) + "," +
           padRight(blankControls(tokens[2]), 20) + "," + formatFixed(kev::stof(tokens[3]), 12, 6) +
           "," + formatFixed(kev::stof(tokens[4]), 12, 6) + "',";
}

WriteStatus exportPlaceList(const std::filesystem::path& input, const std::filesystem::path& output,
                            std::string& error) {
    std::string contents;
    if (!readWholeFile(input, contents, error))
        return WriteStatus::Refused;
    std::string text;
    forEachLine(contents, [&text](std::string_view line) {
        text += exportPlaceLine(line);
        text += "\r\n";
    });
    return writeOutputFile(output, text, error);
}

} // namespace kev
