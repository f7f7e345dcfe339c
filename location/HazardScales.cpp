/*
 * Builds the table of scales on first use and finds the class of a value in it. Bounds or steps
 * written in the code become classes, each with a lower bound, a colour picked from one shared
 * ramp and a finished label. The first class of a scale starts at minus infinity, so low values
 * still find a class. The order in which the scales are added matters, because a slot is turned
 * into a position in the list.
 */
#include "location/HazardScales.h"

#include "data/Format.h"
#include "data/HazardGrid.h"

#include <array>
#include <initializer_list>
#include <limits>

namespace kev {

namespace {

// From low to high values: pale blue through green and yellow to red and purple. A scale of n
// classes takes n colours spread evenly over it.
constexpr std::array<std::uint32_t, 13> kRamp = {
    0xffdff3fb, 0xffb6e3f3, 0xff86cde6, 0xff8fd3b0, 0xffb8e08a, 0xffe6f08a, 0xfffff27a,
    0xffffd35c, 0xffffaa45, 0xfff97a35, 0xffe8432b, 0xffb5192e, 0xff7a1d5c,
};

// Adding half the divisor rounds to the nearest ramp entry, so the first class gets the first
// colour and the last class the last. Six classes take entries 0, 2, 5, 7, 10 and 12. A single
// class returns early, as count - 1 would divide by zero.
std::uint32_t rampColour(std::size_t index, std::size_t count) {
    const std::size_t last = kRamp.size() - 1;
    return count < 2 ? kRamp[0] : kRamp[(index * last + (count - 1) / 2) / (count - 1)];
}

constexpr double kBelowAll = -std::numeric_limits<double>::infinity();

// Classes "< b1", "b1 - b2", ..., "≥ bn" from the inner bounds b1..bn.
std::vector<HazardClass> boundedClasses(std::initializer_list<double> bounds, int decimals) {
    // The open class below the first bound comes on top of the bounds: ten bounds make eleven
    // classes. At least one bound is needed, since the first label reads lowers[1].
    std::vector<double> lowers{kBelowAll};
    lowers.insert(lowers.end(), bounds.begin(), bounds.end());
    std::vector<HazardClass> classes;
    for (std::size_t i = 0; i < lowers.size(); ++i) {
        HazardClass c;
        c.lower = lowers[i];
        c.colour = rampColour(i, lowers.size());
        if (i == 0)
            c.label = "< " + formatDecimalComma(lowers[1], decimals);
        else if (i + 1 == lowers.size())
            c.label = "\u2265 " + formatDecimalComma(lowers[i], decimals);
        else
            c.label = formatDecimalComma(lowers[i], decimals) + " - " +
                      formatDecimalComma(lowers[i + 1], decimals);
        classes.push_back(c);
    }
    return classes;
}

// One class for each of the steps the values come in, labelled with the step.
std::vector<HazardClass> stepClasses(std::initializer_list<double> steps) {
    std::vector<HazardClass> classes;
    std::size_t i = 0;
    for (double step : steps) {
        HazardClass c;
        // The first class is open downwards, so a value below the first step is shown as that
        // step. A value between two steps counts as the lower one: 7 falls in the class of 6.
        c.lower = i == 0 ? kBelowAll : step;
        c.colour = rampColour(i, steps.size());
        c.label = formatDecimalComma(step, 0);
        classes.push_back(c);
        ++i;
    }
    return classes;
}

// The scales must stand in slot order, and bounds must rise within a scale. The decimals must be
// enough to write its bounds exactly, or the labels would differ from the classes.
std::vector<HazardScale> makeScales() {
    std::vector<HazardScale> scales;
    scales.push_back({"PGA", SlotPGA, "g", HazardSampling::Site,
                      boundedClasses({0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.7}, 2)});
    scales.push_back(
        {"Ss", SlotSs, "g", HazardSampling::Site,
         boundedClasses({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.5}, 1)});
    scales.push_back({"S1", SlotS1, "g", HazardSampling::Site,
                      boundedClasses({0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6}, 2)});
    scales.push_back({"CRs", SlotCRs, "", HazardSampling::Site,
                      boundedClasses({0.88, 0.9, 0.92, 0.94, 0.96, 0.98, 1.0, 1.02}, 2)});
    scales.push_back({"CR1", SlotCR1, "", HazardSampling::Site,
                      boundedClasses({0.84, 0.86, 0.88, 0.9, 0.92, 0.94, 0.96}, 2)});
    scales.push_back(
        {"TL", SlotTL, "detik", HazardSampling::NearestNode, stepClasses({4, 6, 8, 12, 16, 20})});
    return scales;
}

} // namespace

const std::vector<HazardScale>& hazardScales() {
    // Built once and kept until the program ends, so references to the list and its scales stay
    // valid.
    static const std::vector<HazardScale> scales = makeScales();
    return scales;
}

const HazardScale& hazardScaleOf(int slot) {
    return hazardScales()[static_cast<std::size_t>(slot - SlotPGA)];
}

// Class 0 is the fallback when no bound is reached, which is also where a NaN ends up, as its
// comparisons are false. For PGA, 0.12 reaches 0.05 and 0.1 but not 0.15, which gives class 2.
int classIndex(const HazardScale& scale, double value) {
    int index = 0;
    for (std::size_t i = 1; i < scale.classes.size(); ++i)
        if (value >= scale.classes[i].lower)
            index = static_cast<int>(i);
    return index;
}

} // namespace kev
