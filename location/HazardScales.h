// The colour classes in which maps show the hazard grid's values: the pictures of the window's
// sheets "Peta PGA MCEg" to "Peta TL" and the hazard layer of the offline map draw with the same
// classes, colours and legend labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kev {

// One colour class: values from `lower` (inclusive) up to the next class's lower bound.
struct HazardClass {
    double lower = 0.0;
    std::uint32_t colour = 0; // 0xAARRGGBB, opaque
    std::string label;        // as the legend shows it, UTF-8: "0,05 - 0,10", "< 0,05", "≥ 0,70"
};

enum class HazardSampling {
    Site,        // between the nodes, the value the program interpolates there
    NearestNode, // the value of the nearest grid node, for values that come in steps
};

struct HazardScale {
    std::string name; // "PGA", "Ss", "S1", "CRs", "CR1", "TL"
    int slot = 1;     // HazardSlot of the grid
    std::string unit; // "g", "detik", or empty
    HazardSampling sampling = HazardSampling::Site;
    std::vector<HazardClass> classes; // by rising lower bound; the first one's is -infinity
};

// The six scales in the order of the window's sheets (Image1 to Image6), which is the order of
// the grid's slots.
const std::vector<HazardScale>& hazardScales();

// The scale of a grid slot, SlotPGA to SlotTL.
const HazardScale& hazardScaleOf(int slot);

// The class of `value`: the last one whose lower bound it reaches.
int classIndex(const HazardScale& scale, double value);

} // namespace kev
