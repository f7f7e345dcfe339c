#include "seismic/SoilClass.h"

#include "data/Format.h"
#include "seismic/SiteClass.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kev {

namespace {

// Class numbers grow as the ground gets softer, so the larger of two numbers is the softer class;
// classifySoilLog relies on this.
constexpr int kSA = kClassSA;
constexpr int kSB = 2;
constexpr int kSC = 3;
constexpr int kSD = 4;
constexpr int kSE = kClassSE;

// Thicknesses of the SE and SF rules, in millimetres: a rule applies to more than these.
constexpr long long kSoftClayThickness = 3000;        // PI > 20, w >= 40 %, su < 25 kPa: SE
constexpr long long kPeatThickness = 3000;            // peat or highly organic clay: SF
constexpr long long kHighPlasticityThickness = 7500;  // PI > 75: SF
constexpr long long kSoftMediumClayThickness = 35000; // su < 50 kPa: SF

constexpr long long kProfileDepth = 30000; // kSoilProfileDepth in millimetres

// A depth or thickness as the rules compare it: to the millimetre.
std::string metres(double value) {
    return formatShortest(valueAsShown(value, 3)) + " m";
}

std::string millimetresText(long long millimetres) {
    return metres(static_cast<double>(millimetres) / 1000.0);
}

long long thicknessInMillimetres(const SoilLayer& layer) {
    return depthInMillimetres(layer.bottom) - depthInMillimetres(layer.top);
}

// The harmonic mean of `values` over the layers that `take` picks, each weighed by its
// thickness: sum d / sum (d / x). Empty when no layer is picked, or a picked one lacks the value.
template <typename Take, typename Value>
SoilAverage harmonicMean(const std::vector<SoilLayer>& layers, Take take, Value value,
                         double highest, const char* name) {
    SoilAverage average;
    double thickness = 0.0;
    double sum = 0.0;
    LayerSet lacking;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const SoilLayer& layer = layers[i];
        if (!take(layer))
            continue;
        const int number = static_cast<int>(i) + 1;
        const std::optional<double> x = value(layer);
        if (!x) {
            lacking.add(number);
            continue;
        }
        const double d = layer.bottom - layer.top;
        thickness += d;
        sum += d / std::min(*x, highest);
        average.layers.add(number);
    }
    if (!lacking.empty() && !average.layers.empty()) {
        average.missing = std::string(name) + " is not given for " + lacking.text();
        average.layers = {};
        return average;
    }
    if (average.layers.empty())
        return average;
    average.value = sum > 0.0 ? thickness / sum : 0.0;
    return average;
}

// The class of an average, read from its value as the report prints it.
void classify(SoilAverage& average, SoilQuantity quantity) {
    if (!average.value)
        return;
    const QuantityClass found =
        classOfQuantity(quantity, valueAsShown(*average.value, kSoilAverageDecimals));
    average.Kelas = found.Kelas;
    average.onSharedBound = found.onSharedBound;
}

// The layers of unknown soil that give the quantity an average of cohesionless or cohesive
// layers reads: the average leaves them out, and says so.
template <typename Value>
void noteLeftOut(const std::vector<SoilLayer>& layers, Value value, const char* quantity,
                 const char* average, SoilAverage& result, std::vector<std::string>& notes) {
    LayerSet unknown;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].soil == SoilKind::Unknown && value(layers[i]))
            unknown.add(static_cast<int>(i) + 1);
    if (unknown.empty())
        return;
    result.leftOut = "leaves out " + unknown.text() + ": " + quantity +
                     " is given, but not whether the soil is cohesive or cohesionless";
    notes.push_back(std::string(average) + " " + result.leftOut + ".");
}

// The total thickness, in millimetres, of the layers that `take` picks.
template <typename Take> long long thicknessOf(const std::vector<SoilLayer>& layers, Take take) {
    long long total = 0;
    for (const SoilLayer& layer : layers)
        if (take(layer))
            total += thicknessInMillimetres(layer);
    return total;
}

// The pointer works as a C string because the table's codes are string literals: they end in a
// null and live as long as the program. Kelas must be 0 to 6.
const char* className(int Kelas) {
    return siteClass(Kelas).code.data();
}

// The SF rules read the whole profile, which may go deeper than 30 m.
void applySfRules(const std::vector<SoilLayer>& profile, SoilClassification& result) {
    const auto special = [&](SpecialSoil kind, const char* what) {
        LayerSet found;
        for (std::size_t i = 0; i < profile.size(); ++i)
            if (profile[i].special == kind)
                found.add(static_cast<int>(i) + 1);
        if (found.empty())
            return;
        result.rules.push_back("SF: " + found.text() + (found.single() ? " is " : " are ") + what +
                               ".");
    };
    special(SpecialSoil::Liquefiable, "liquefiable");
    special(SpecialSoil::Sensitive, "quick or highly sensitive clay");
    special(SpecialSoil::Collapsible, "collapsible, weakly cemented soil");
    const long long peat =
        thicknessOf(profile, [](const SoilLayer& l) { return l.special == SpecialSoil::Peat; });
    if (peat > kPeatThickness)
        result.rules.push_back("SF: " + millimetresText(peat) +
                               " of peat or highly organic clay, more than 3 m.");
    const long long plastic =
        thicknessOf(profile, [](const SoilLayer& l) { return l.PI && *l.PI > 75; });
    if (plastic > kHighPlasticityThickness)
        result.rules.push_back("SF: " + millimetresText(plastic) +
                               " of very high plasticity clay (PI > 75), more than 7.5 m.");
    const long long softMedium =
        thicknessOf(profile, [](const SoilLayer& l) { return l.su && *l.su < 50; });
    if (softMedium > kSoftMediumClayThickness)
        result.rules.push_back("SF: " + millimetresText(softMedium) +
                               " of soft to medium clay (su < 50 kPa), more than 35 m.");
}

} // namespace

long long depthInMillimetres(double metres) {
    return std::llrint(metres / kDepthResolution);
}

void LayerSet::add(int layer) {
    if (!ranges.empty() && ranges.back().last + 1 == layer)
        ranges.back().last = layer;
    else
        ranges.push_back({layer, layer});
}

std::string LayerSet::numbers() const {
    std::string list;
    std::size_t shown = 0;
    for (const LayerRange& range : ranges) {
        if (shown == kLayerRangesShown) {
            // The layer table shows every one; a sentence names the first few.
            long long more = 0;
            for (std::size_t i = shown; i < ranges.size(); ++i)
                more += ranges[i].last - ranges[i].first + 1;
            return list + " and " + formatInt(more, 0) + " more";
        }
        ++shown;
        list += list.empty() ? "" : ", ";
        list += formatInt(range.first, 0);
        if (range.last == range.first + 1)
            list += ", " + formatInt(range.last, 0);
        else if (range.last != range.first)
            list += "-" + formatInt(range.last, 0);
    }
    return list;
}

bool LayerSet::single() const {
    return ranges.size() == 1 && ranges[0].first == ranges[0].last;
}

std::string LayerSet::text() const {
    return (single() ? "layer " : "layers ") + numbers();
}

// Within a quantity the values must rise, since classOfQuantity stops at the first bound that the
// value does not exceed.
const std::vector<SoilClassBound> kSoilClassBounds = {
    {SoilQuantity::Vs, 175.0, kSE, kSD, OnBound::Harder},
    {SoilQuantity::Vs, 350.0, kSD, kSC, OnBound::Shared},
    {SoilQuantity::Vs, 750.0, kSC, kSB, OnBound::Shared},
    {SoilQuantity::Vs, 1500.0, kSB, kSA, OnBound::Softer},
    {SoilQuantity::N, 15.0, kSE, kSD, OnBound::Harder},
    {SoilQuantity::N, 50.0, kSD, kSC, OnBound::Softer},
    {SoilQuantity::Su, 50.0, kSE, kSD, OnBound::Harder},
    {SoilQuantity::Su, 100.0, kSD, kSC, OnBound::Shared},
};

QuantityClass classOfQuantity(SoilQuantity quantity, double value) {
    // SE holds below the first bound, and each bound exceeded moves the class one step harder. A
    // vs of 400 exceeds 175 (SD) and 350 (SC) and stops at 750, so it is SC.
    QuantityClass found{kSE, false};
    for (const SoilClassBound& bound : kSoilClassBounds) {
        if (bound.quantity != quantity)
            continue;
        if (value > bound.value) {
            found.Kelas = bound.harder;
            continue;
        }
        // On a bound, its OnBound decides: vs 175 gives SD (Harder), 1500 gives SBC (Softer), and
        // 350 gives SD with onSharedBound set.
        if (value == bound.value) {
            found.Kelas = bound.onBound == OnBound::Harder ? bound.harder : bound.softer;
            found.onSharedBound = bound.onBound == OnBound::Shared;
        }
        break;
    }
    return found;
}

namespace {

// Checks that the log reaches 30 m, or extends its last layer to 30 m when asked; false with the
// refusal when it neither reaches nor may be extended.
bool reachProfileDepth(std::vector<SoilLayer>& log, bool extendLastLayer,
                       SoilClassification& result) {
    const double depth = log.back().bottom;
    if (depthInMillimetres(depth) >= kProfileDepth)
        return true;
    if (!extendLastLayer) {
        result.refusal = "the log reaches " + metres(depth) +
                         ", less than the 30 m the averages are taken over; say that its "
                         "last layer goes on to 30 m, or add the layers below";
        return false;
    }
    // The layer so extended is part of the profile for every rule.
    result.extendedFrom = depth;
    log.back().bottom = kSoilProfileDepth;
    result.notes.push_back("The log ends at " + metres(depth) + ": its last layer, layer " +
                           formatInt(static_cast<long long>(log.size()), 0) +
                           ", is taken to go on to 30 m, in every average and every rule.");
    return true;
}

// The SF rules the whole profile breaks.
std::vector<std::string> sfRulesOf(const std::vector<SoilLayer>& log) {
    SoilClassification sf;
    applySfRules(log, sf);
    return std::move(sf.rules);
}

// Keeps the layers of the top 30 m as the profile, the last layer cut there.
void keepTopProfile(std::vector<SoilLayer> log, SoilClassification& result) {
    std::size_t kept = 0;
    while (kept < log.size() && depthInMillimetres(log[kept].top) < kProfileDepth)
        ++kept;
    log.resize(std::max<std::size_t>(kept, 1));
    log.back().bottom = kSoilProfileDepth;
    result.layers = std::move(log);
}

// The averages vs, N, Nch and su over the profile, each with the class it gives, and notes of the
// layers they leave out.
void takeAverages(SoilClassification& result) {
    const std::vector<SoilLayer>& layers = result.layers;
    const auto every = [](const SoilLayer&) { return true; };
    const auto cohesionless = [](const SoilLayer& l) { return l.soil == SoilKind::Cohesionless; };
    const auto cohesive = [](const SoilLayer& l) { return l.soil == SoilKind::Cohesive; };
    const auto vsOf = [](const SoilLayer& l) { return l.vs; };
    const auto nOf = [](const SoilLayer& l) { return l.N; };
    const auto suOf = [](const SoilLayer& l) { return l.su; };
    result.vs = harmonicMean(layers, every, vsOf, std::numeric_limits<double>::infinity(), "vs");
    result.N = harmonicMean(layers, every, nOf, kHighestN, "N");
    result.Nch = harmonicMean(layers, cohesionless, nOf, kHighestN, "N");
    result.su = harmonicMean(layers, cohesive, suOf, kHighestSu, "su");
    classify(result.vs, SoilQuantity::Vs);
    classify(result.N, SoilQuantity::N);
    classify(result.Nch, SoilQuantity::N);
    classify(result.su, SoilQuantity::Su);
    noteLeftOut(layers, nOf, "N", "Average Nch", result.Nch, result.notes);
    noteLeftOut(layers, suOf, "su", "Average su", result.su, result.notes);
}

// The class of the averages: vs where it was measured; otherwise the softer of N and of Nch with
// su, where the softer of those two governs in turn.
void classFromAverages(SoilClassification& result) {
    if (result.vs.value) {
        result.Kelas = result.vs.Kelas;
        result.governing = "average vs governs: it was measured";
        return;
    }
    const int fromStrength = std::max(result.Nch.Kelas, result.su.Kelas);
    result.Kelas = std::max(result.N.Kelas, fromStrength);
    // vs measured in some layers only is not "no vs".
    const std::string noVs = result.vs.missing.empty() ? "no vs was measured" : result.vs.missing;
    if (result.Kelas == 0) {
        result.undecided = true;
        result.Kelas = kSE;
        result.governing = "no average decides: SE, as the standard allows";
        result.rules.push_back("The log gives none of average vs, N, Nch or su: the class "
                               "cannot be decided from it, and SE is taken.");
    } else if (result.N.Kelas != 0 && fromStrength != 0) {
        result.governing = std::string("the softer of average N (") + className(result.N.Kelas) +
                           ") and of Nch with su (" + className(fromStrength) + ") governs";
    } else {
        result.governing =
            (result.N.Kelas != 0 ? "average N governs: " : "Nch with su governs: ") + noVs;
    }
    if (result.Nch.Kelas != 0 && result.su.Kelas != 0 && result.Nch.Kelas != result.su.Kelas)
        result.rules.push_back(std::string("Nch gives ") + className(result.Nch.Kelas) +
                               " and su gives " + className(result.su.Kelas) +
                               ": the softer class counts.");
}

// More than 3 m of soft clay in the profile makes the site SE.
void applySoftClayRule(SoilClassification& result) {
    const long long softClay = thicknessOf(result.layers, [](const SoilLayer& l) {
        return l.PI && *l.PI > 20 && l.w && *l.w >= 40 && l.su && *l.su < 25;
    });
    if (softClay <= kSoftClayThickness)
        return;
    result.rules.push_back("SE: " + millimetresText(softClay) +
                           " of soft clay (PI > 20, w >= 40 %, su < 25 kPa), more than 3 m.");
    if (result.Kelas != kSE)
        result.governing = "the soft clay rule gives SE";
    result.Kelas = kSE;
}

// A broken SF rule makes the site SF, whatever the averages give.
void applySfClass(const std::vector<std::string>& sfRules, SoilClassification& result) {
    if (sfRules.empty())
        return;
    result.rules.insert(result.rules.end(), sfRules.begin(), sfRules.end());
    result.Kelas = kClassSF;
    result.governing = "SF: the site needs a site-specific analysis";
}

} // namespace

SoilClassification classifySoilLog(std::vector<SoilLayer> log, bool extendLastLayer) {
    SoilClassification result;
    if (log.empty()) {
        result.refusal = "the log has no layer";
        return result;
    }
    if (!reachProfileDepth(log, extendLastLayer, result))
        return result;
    // The SF rules read the whole profile; the rest its top 30 m.
    const std::vector<std::string> sfRules = sfRulesOf(log);
    keepTopProfile(std::move(log), result);
    takeAverages(result);
    classFromAverages(result);
    applySoftClayRule(result);
    applySfClass(sfRules, result);
    return result;
}

} // namespace kev
