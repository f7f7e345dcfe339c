/*
 * Turns a soil log into a site class in stages, where a later stage can override an earlier one.
 * classifySoilLog copies the layers of the top 30 m, takes thickness-weighted harmonic means over
 * them and finds the class of each mean by walking the table of bounds. An average vs decides
 * alone; without it the softest of the other results counts. The soft clay rule can then force SE,
 * and the SF rules, which look at the uncut log, come last and win over both.
 */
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

// Thicknesses of the SE and SF rules.
constexpr double kSoftClayThickness = 3.0;        // m of PI > 20, w >= 40 %, su < 25 kPa: SE
constexpr double kPeatThickness = 3.0;            // m of peat or highly organic clay: SF
constexpr double kHighPlasticityThickness = 7.5;  // m of PI > 75: SF
constexpr double kSoftMediumClayThickness = 35.0; // m of su < 50 kPa: SF

std::string metres(double value) {
    return formatShortest(valueAsShown(value, 2)) + " m";
}

// The harmonic mean of `values` over the layers that `take` picks, each weighed by its
// thickness: sum d / sum (d / x). Empty when no layer is picked, or a picked one lacks the value.
template <typename Take, typename Value>
SoilAverage harmonicMean(const std::vector<SoilLayer>& layers, Take take, Value value,
                         double highest, const char* name) {
    SoilAverage average;
    double thickness = 0.0;
    double sum = 0.0;
    std::vector<int> lacking;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const SoilLayer& layer = layers[i];
        if (!take(layer))
            continue;
        const int number = static_cast<int>(i) + 1;
        const std::optional<double> x = value(layer);
        if (!x) {
            lacking.push_back(number);
            continue;
        }
        // Example: 10 m with N = 10 and 20 m with N = 40 give 30 / (1 + 0.5) = 20, where the plain
        // weighted mean is 30: soft layers pull harder. A value of 0 makes the sum infinite and
        // the average 0.
        const double d = layer.bottom - layer.top;
        thickness += d;
        sum += d / std::min(*x, highest);
        average.layers.push_back(number);
    }
    // Given for some of the picked layers but not for others, the quantity yields no average, only
    // the list of gaps. When no picked layer has it, `missing` stays empty.
    if (!lacking.empty() && !average.layers.empty()) {
        average.missing = std::string(name) + " is not given for layer";
        average.missing += lacking.size() > 1 ? "s" : "";
        for (std::size_t k = 0; k < lacking.size(); ++k)
            average.missing += (k == 0 ? " " : ", ") + formatInt(lacking[k], 0);
        average.layers.clear();
        return average;
    }
    if (average.layers.empty())
        return average;
    average.value = sum > 0.0 ? thickness / sum : 0.0;
    return average;
}

// Without a value Kelas stays 0, which loses to any real class when classifySoilLog takes the
// larger number.
void classify(SoilAverage& average, SoilQuantity quantity) {
    if (!average.value)
        return;
    const QuantityClass found = classOfQuantity(quantity, *average.value);
    average.Kelas = found.Kelas;
    average.onSharedBound = found.onSharedBound;
}

// The total thickness of the layers that `take` picks.
template <typename Take> double thicknessOf(const std::vector<SoilLayer>& layers, Take take) {
    double total = 0.0;
    for (const SoilLayer& layer : layers)
        if (take(layer))
            total += layer.bottom - layer.top;
    return total;
}

// The pointer works as a C string because the table's codes are string literals: they end in a
// null and live as long as the program. Kelas must be 0 to 6.
const char* className(int Kelas) {
    return siteClass(Kelas).code.data();
}

// The SF rules read the whole log, which may go deeper than 30 m.
void applySfRules(const std::vector<SoilLayer>& log, SoilClassification& result) {
    const auto special = [&](SpecialSoil kind, const char* what) {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].special == kind)
                result.rules.push_back("SF: layer " + formatInt(static_cast<long long>(i) + 1, 0) +
                                       " is " + what + ".");
    };
    special(SpecialSoil::Liquefiable, "liquefiable");
    special(SpecialSoil::Sensitive, "quick or highly sensitive clay");
    special(SpecialSoil::Collapsible, "collapsible, weakly cemented soil");
    // The layers need not touch: two peat layers of 2 m with other soil between them count as 4 m
    // and pass the limit, while exactly 3 m does not.
    const double peat =
        thicknessOf(log, [](const SoilLayer& l) { return l.special == SpecialSoil::Peat; });
    if (peat > kPeatThickness)
        result.rules.push_back("SF: " + metres(peat) +
                               " of peat or highly organic clay, more than 3 m.");
    const double plastic = thicknessOf(log, [](const SoilLayer& l) { return l.PI && *l.PI > 75; });
    if (plastic > kHighPlasticityThickness)
        result.rules.push_back("SF: " + metres(plastic) +
                               " of very high plasticity clay (PI > 75), more than 7.5 m.");
    const double softMedium =
        thicknessOf(log, [](const SoilLayer& l) { return l.su && *l.su < 50; });
    if (softMedium > kSoftMediumClayThickness)
        result.rules.push_back("SF: " + metres(softMedium) +
                               " of soft to medium clay (su < 50 kPa), more than 35 m.");
}

} // namespace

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

SoilClassification classifySoilLog(const std::vector<SoilLayer>& log, bool extendLastLayer) {
    SoilClassification result;
    if (log.empty()) {
        result.refusal = "the log has no layer";
        return result;
    }
    const double depth = log.back().bottom;
    if (depth < kSoilProfileDepth && !extendLastLayer) {
        result.refusal = "the log reaches " + metres(depth) +
                         ", less than the 30 m the averages are taken over; say that its last "
                         "layer goes on to 30 m, or add the layers below";
        return result;
    }
    // Cuts copies, so that the SF rules still see the full depths in `log`. A layer from 25 to 40
    // m is kept as 25 to 30 m, and deeper ones are left out.
    for (const SoilLayer& layer : log) {
        if (layer.top >= kSoilProfileDepth)
            break;
        SoilLayer& used = result.layers.emplace_back(layer);
        used.bottom = std::min(used.bottom, kSoilProfileDepth);
    }
    // This changes something only for a log that ends above 30 m: a last layer from 18 to 24 m
    // becomes 12 m thick and weighs that much in the averages.
    result.layers.back().bottom = kSoilProfileDepth;
    const std::vector<SoilLayer>& layers = result.layers;

    const auto every = [](const SoilLayer&) { return true; };
    const auto cohesionless = [](const SoilLayer& l) { return l.soil == SoilKind::Cohesionless; };
    const auto cohesive = [](const SoilLayer& l) { return l.soil == SoilKind::Cohesive; };
    result.vs = harmonicMean(
        layers, every, [](const SoilLayer& l) { return l.vs; },
        std::numeric_limits<double>::infinity(), "vs");
    result.N = harmonicMean(
        layers, every, [](const SoilLayer& l) { return l.N; }, kHighestN, "N");
    // A layer of Unknown soil counts in neither Nch nor su, only in vs and N.
    result.Nch = harmonicMean(
        layers, cohesionless, [](const SoilLayer& l) { return l.N; }, kHighestN, "N");
    result.su = harmonicMean(
        layers, cohesive, [](const SoilLayer& l) { return l.su; }, kHighestSu, "su");
    classify(result.vs, SoilQuantity::Vs);
    classify(result.N, SoilQuantity::N);
    classify(result.Nch, SoilQuantity::N);
    classify(result.su, SoilQuantity::Su);

    // vs where it was measured; otherwise the softer of N and of Nch with su, where the softer
    // of those two governs in turn.
    if (result.vs.value) {
        result.Kelas = result.vs.Kelas;
        result.governing = "average vs governs: it was measured";
    } else {
        // The maximum is the softer class, and 0 means no value: Nch at SC (3) with su at SE (5)
        // gives 5, while Nch alone gives 3.
        const int fromStrength = std::max(result.Nch.Kelas, result.su.Kelas);
        result.Kelas = std::max(result.N.Kelas, fromStrength);
        if (result.Kelas == 0) {
            result.undecided = true;
            result.Kelas = kSE;
            result.governing = "no average decides: SE, as the standard allows";
            result.rules.push_back("The log gives none of average vs, N, Nch or su: the class "
                                   "cannot be decided from it, and SE is taken.");
        } else if (result.N.Kelas != 0 && fromStrength != 0) {
            result.governing = std::string("the softer of average N (") +
                               className(result.N.Kelas) + ") and of Nch with su (" +
                               className(fromStrength) + ") governs";
        } else {
            result.governing = result.N.Kelas != 0 ? "average N governs: no vs was measured"
                                                   : "Nch with su governs: no vs was measured";
        }
        if (result.Nch.Kelas != 0 && result.su.Kelas != 0 && result.Nch.Kelas != result.su.Kelas)
            result.rules.push_back(std::string("Nch gives ") + className(result.Nch.Kelas) +
                                   " and su gives " + className(result.su.Kelas) +
                                   ": the softer class counts.");
    }

    // The three values must be given and meet their limits in the same layer, and only the top 30
    // m counts here.
    const double softClay = thicknessOf(layers, [](const SoilLayer& l) {
        return l.PI && *l.PI > 20 && l.w && *l.w >= 40 && l.su && *l.su < 25;
    });
    if (softClay > kSoftClayThickness) {
        result.rules.push_back("SE: " + metres(softClay) +
                               " of soft clay (PI > 20, w >= 40 %, su < 25 kPa), more than 3 m.");
        // A class that was already SE keeps the reason the averages gave; the rule is listed
        // either way.
        if (result.Kelas != kSE)
            result.governing = "the soft clay rule gives SE";
        result.Kelas = kSE;
    }
    // A longer list is the sign that the site is SF, so applySfRules must add nothing but rules
    // that make it so.
    const std::size_t before = result.rules.size();
    applySfRules(log, result);
    if (result.rules.size() > before) {
        result.Kelas = kClassSF;
        result.governing = "SF: the site needs a site-specific analysis";
    }
    return result;
}

} // namespace kev
