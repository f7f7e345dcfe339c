// The soil log as a CSV file of layers from the top down, read and written: the batch's dialect
// (commas, or semicolons with decimal commas), column names in English or Indonesian, any letter
// case.
#pragma once

#include "seismic/SoilClass.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The log's layers, or the first bad line's message ("line 4: ..."); nothing is guessed.
struct SoilLogRead {
    std::vector<SoilLayer> layers;
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads a log: a header line naming `bottom` (or `kedalaman`, the depth of the layer's bottom in
// m) or `thickness` (`tebal`, m), and any of `vs` (m/s), `N` (blows per 30 cm), `su` (kPa), `PI`
// (%), `w` (%), `soil` (`tanah`: cohesive, cohesionless, or `lempung`, `pasir`...) and `special`
// (`khusus`: liquefiable, sensitive, collapsible, peat); then a line per layer. An empty field is
// a value the log does not give.
SoilLogRead readSoilLog(std::string_view text);

// The log as readSoilLog reads it back: comma-separated, the bottom of each layer, every column;
// the soil's words as the log wrote them.
std::string soilLogText(const std::vector<SoilLayer>& layers);

// The columns of a table of layers, in order, as the log names them: a row of such a table is a
// layer, its bottom first.
inline constexpr std::array<std::string_view, 8> kSoilTableColumns = {
    "bottom", "vs", "N", "su", "PI", "w", "soil", "special"};

// Reads the rows of such a table, cells as typed (a decimal point or comma); a row of empty cells
// is skipped. Errors name the row, from 1 ("row 3: ...").
SoilLogRead readSoilTable(const std::vector<std::vector<std::string>>& rows);

// The table's rows of `layers`, the soil's words as the log wrote them ("lempung" stays).
std::vector<std::vector<std::string>> soilTableRows(const std::vector<SoilLayer>& layers);

// The names of a soil kind and of a special soil in the log's column; "" for none.
std::string_view soilKindName(SoilKind kind);
std::string_view specialSoilName(SpecialSoil special);

} // namespace kev
