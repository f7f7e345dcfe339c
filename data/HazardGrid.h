// The hazard grid: six values at every node of the 0.1-degree grid over Indonesia.
#pragma once

#include <cstddef>
#include <span>

namespace kev {

// The values of a grid in a mapping of their own, zero-filled by the system and never written
// before they are used: the kernel may back it with 2 MB pages (a whole grid in 4 KB pages costs
// over a thousand page faults on first use, which takes longer than reading the grid file), and a
// grid that is filled from a file is not cleared first. Throws std::bad_alloc when the system has
// no memory. A moved-from storage holds no values.
class GridStorage {
public:
    explicit GridStorage(std::size_t count);
    GridStorage(const GridStorage& other);
    GridStorage& operator=(const GridStorage& other);
    GridStorage(GridStorage&& other) noexcept;
    GridStorage& operator=(GridStorage&& other) noexcept;
    ~GridStorage();

    std::span<const double> values() const { return {values_, count_}; }
    std::span<double> values() { return {values_, count_}; }

    friend bool operator==(const GridStorage& a, const GridStorage& b);

private:
    double* values_ = nullptr;
    std::size_t count_ = 0;
};

// Slots of a grid node, in the order of the binary grid file.
enum HazardSlot : int { SlotPGA = 1, SlotSs, SlotS1, SlotCRs, SlotCR1, SlotTL };

// TABVAL: indexed by longitude in tenths of a degree east (940..1420), latitude in tenths of a
// degree, south negative (-120..80), and slot (1..6). Nodes that no data line gives hold 0.
class HazardGrid {
public:
    static constexpr int kLonFirst = 940;
    static constexpr int kLonLast = 1420;
    static constexpr int kLatFirst = -120;
    static constexpr int kLatLast = 80;
    static constexpr int kSlots = 6;
    static constexpr int kLonCount = kLonLast - kLonFirst + 1; // 481
    static constexpr int kLatCount = kLatLast - kLatFirst + 1; // 201
    static constexpr std::size_t kValueCount = std::size_t{kLonCount} * kLatCount * kSlots;

    HazardGrid() : storage_(kValueCount) {}

    static constexpr bool contains(int lon, int lat) {
        return lon >= kLonFirst && lon <= kLonLast && lat >= kLatFirst && lat <= kLatLast;
    }

    double at(int lon, int lat, int slot) const {
        return storage_.values()[offset(lon, lat, slot)];
    }
    void set(int lon, int lat, int slot, double value) {
        storage_.values()[offset(lon, lat, slot)] = value;
    }

    // All values in the order of the binary grid file: longitude outermost, slot innermost.
    std::span<const double> values() const { return storage_.values(); }
    std::span<double> values() { return storage_.values(); }

    friend bool operator==(const HazardGrid&, const HazardGrid&) = default;

private:
    static constexpr std::size_t offset(int lon, int lat, int slot) {
        return std::size_t{kSlots} *
                   (std::size_t{kLatCount} * static_cast<std::size_t>(lon - kLonFirst) +
                    static_cast<std::size_t>(lat - kLatFirst)) +
               static_cast<std::size_t>(slot - 1);
    }

    GridStorage storage_;
};

} // namespace kev
