// The place-list export: a plain list of places turned into fixed-layout text lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kev {

inline constexpr const char* kExportInputName = "Daftar Koordinat Kota Indonesia.csv";
inline constexpr const char* kExportOutputName = "Daftar Koordinat Kota Indonesia.txt";

// One input line "id,name,longitude,latitude" (split at commas and semicolons) as the output
// line "   '%3d,%-20s,%12.6f,%12.6f'," without its line end.
std::string exportPlaceLine(std::string_view line);

// Converts every line of the input file, the first included, into the output file, lines ending
// in CR LF. The output is written whole or not at all; a missing input leaves it untouched. On
// failure returns false with the system's text in `error`.
bool exportPlaceList(const std::filesystem::path& input, const std::filesystem::path& output,
                     std::string& error);

} // namespace kev
