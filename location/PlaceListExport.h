// The place-list export: a plain list of places turned into fixed-layout text lines.
#pragma once

#include "data/FileIO.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kev {

inline constexpr const char* kExportInputName = "Daftar Koordinat Kota Indonesia.csv";
inline constexpr const char* kExportOutputName = "Daftar Koordinat Kota Indonesia.txt";

// One input line "id,name,longitude,latitude" (split at commas and semicolons) as the output
// line "   '%3d,%-20s,%12.6f,%12.6f'," without its line end; control characters in the name
// become blanks.
std::string exportPlaceLine(std::string_view line);

// Converts every line of the input file, the first included, into the output file, lines ending
// in CR LF, written with writeOutputFile. An input that cannot be read gives Refused and leaves
// the output untouched. On anything but Written, `error` holds the system's text.
WriteStatus exportPlaceList(const std::filesystem::path& input, const std::filesystem::path& output,
                            std::string& error);

} // namespace kev
