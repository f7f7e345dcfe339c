#include "forces/Building.h"

namespace kev {

BuildingRead readBuildingCsv(std::string_view) {
    BuildingRead read;
    read.error = BuildingError{};
    return read;
}

std::string buildingCsvText(const Building&) {
    return {};
}

BuildingRead readBuildingTable(const std::vector<std::vector<std::string>>&) {
    BuildingRead read;
    read.error = BuildingError{};
    return read;
}

std::vector<std::vector<std::string>> buildingTableRows(const Building&) {
    return {};
}

} // namespace kev
