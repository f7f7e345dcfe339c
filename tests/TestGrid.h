// Small helpers for the tests: scratch folders, files and hand-made grids.
#pragma once

#include "data/HazardGrid.h"
#include "seismic/Interpolation.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace kev::test {

// A new empty folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Lowers the file size limit while it lives: writes beyond it fail with EFBIG, even for root,
// whom folder permissions would not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t saved_ = 0;
};

void writeFile(const std::filesystem::path& path, std::string_view contents);
std::string readFile(const std::filesystem::path& path);

// Sets all six slots of the node (lon, lat), given in tenths of a degree.
void setNode(HazardGrid& grid, int lon, int lat, const SiteHazard& values);

// Sets the four nodes of the cell whose south-west node is (lon, lat) to the same values.
void setCell(HazardGrid& grid, int lon, int lat, const SiteHazard& values);

// A grid whose cell around the default site (106.8167 E, 6.175 S) holds PGA 0.4, Ss 0.9, S1 0.3,
// CRs 0.9, CR1 0.85 and TL 8; every other node holds 0.
HazardGrid defaultSiteGrid();

// The same cell as the two grid text files in `dir`: the four nodes around the default site.
void writeDefaultSiteGridFiles(const std::filesystem::path& dir);

// The values fullGridTexts gives the node (lon, lat), in tenths of a degree: plausible, and
// different at every node.
SiteHazard fullGridNode(int lon, int lat);

// The two text files of a grid that gives every node of the box, one line each, with the values
// of fullGridNode: the PGA file's text, then the TL file's.
std::pair<std::string, std::string> fullGridTexts();

} // namespace kev::test
