/*
 * Builds scratch folders, a file size cap, small files and hazard grids for the tests. The two
 * classes tie a change to an object's life: the constructor makes it and the destructor undoes it
 * without throwing. Grids exist in two forms, set directly in memory node by node or written as
 * the PGA and TL texts, and both give the default cell the same values. Coordinates are whole
 * tenths of a degree in memory and decimal degrees in the texts.
 */
#include "TestGrid.h"

#include "data/Format.h"

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <sys/resource.h>

namespace kev::test {

TempDir::TempDir() {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name is taken, so another number is tried. Only a
    // folder made here is kept in path_, which matters because the destructor deletes everything
    // under it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("kev-test-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken the folder's permissions away, and removal would then fail, so the
    // owner's rights are added back first. The error_code overloads keep a failure from throwing
    // out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    saved_ = limit.rlim_cur;
    // By default SIGXFSZ ends the process, and ignoring it lets the write return an error instead.
    // Only the soft limit is lowered, so the destructor can raise it again without privileges.
    std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = saved_;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
}

void writeFile(const std::filesystem::path& path, std::string_view contents) {
    std::ofstream file(path, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void setNode(HazardGrid& grid, int lon, int lat, const SiteHazard& v) {
    grid.set(lon, lat, SlotPGA, v.PGA);
    grid.set(lon, lat, SlotSs, v.Ss);
    grid.set(lon, lat, SlotS1, v.S1);
    grid.set(lon, lat, SlotCRs, v.CRs);
    grid.set(lon, lat, SlotCR1, v.CR1);
    grid.set(lon, lat, SlotTL, v.TL);
}

void setCell(HazardGrid& grid, int lon, int lat, const SiteHazard& values) {
    for (int dx = 0; dx <= 1; ++dx)
        for (int dy = 0; dy <= 1; ++dy)
            setNode(grid, lon + dx, lat + dy, values);
}

HazardGrid defaultSiteGrid() {
    HazardGrid grid;
    setCell(grid, 1068, -62, {0.4, 0.9, 0.3, 0.9, 0.85, 8});
    return grid;
}

void writeDefaultSiteGridFiles(const std::filesystem::path& dir) {
    std::string pga = "lon,lat,PGA,Ss,S1,CRs,CR1\n";
    std::string tl = "lon,lat,TL\n";
    for (const char* lon : {"106.8", "106.9"})
        for (const char* lat : {"-6.2", "-6.1"}) {
            pga += std::string(lon) + "," + lat + ",0.4,0.9,0.3,0.9,0.85\n";
            tl += std::string(lon) + "," + lat + ",8\n";
        }
    writeFile(dir / "PGA-SS-S1.CSV", pga);
    writeFile(dir / "TL.CSV", tl);
}

SiteHazard fullGridNode(int lon, int lat) {
    const int east = lon - HazardGrid::kLonFirst;  // 0..480
    const int north = lat - HazardGrid::kLatFirst; // 0..200
    // Single values repeat between nodes, but CRs grows with east alone and CR1 with north alone,
    // so the pair identifies a node. TL runs from 4 to 12: east 480 and north 200 give 4 + 680 % 9
    // = 9.
    return {0.0001 * (east + 2 * north),
            0.5 + 0.001 * east + 0.0001 * north,
            0.2 + 0.0001 * east + 0.001 * north,
            0.9 + 0.0001 * east,
            0.8 + 0.0001 * north,
            static_cast<double>(4 + (east + north) % 9)};
}

std::pair<std::string, std::string> fullGridTexts() {
    std::string pga = "LON,LAT,PGA,SS,S1,CRS,CR1\n";
    std::string tl = "LON,LAT,TL\n";
    for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon)
        for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat) {
            const SiteHazard h = fullGridNode(lon, lat);
            // Tenths become degrees with one decimal, so lon 1068 is written as 106.8. Both texts
            // share this prefix, and so list the same nodes in the same order.
            const std::string node =
                formatFixed(lon / 10.0, 0, 1) + "," + formatFixed(lat / 10.0, 0, 1);
            pga += node + "," + formatShortest(h.PGA) + "," + formatShortest(h.Ss) + "," +
                   formatShortest(h.S1) + "," + formatShortest(h.CRs) + "," +
                   formatShortest(h.CR1) + "\n";
            tl += node + "," + formatShortest(h.TL) + "\n";
        }
    return {pga, tl};
}

} // namespace kev::test
