#include "seismic/DesignSpectrum.h"

#include "seismic/SiteCoefficients.h"

#include <cmath>

namespace kev {

namespace {

// Samples per second of period: the k-th sample lies at k / 20 s, formed from its index so that
// it is the double nearest to its decimal period and never drifts past Tmax.
constexpr int kSamplesPerSecond = 20;
// Periods closer than this are one: far below any decimal a table shows, far above the rounding
// of the quotients that give the corners.
constexpr double kSamePeriod = 1e-9; // s

enum class Branch { Rising, Plateau, Descending, LongPeriod, None };

// The branch of the spectrum that period T lies on. A period equal to T0 or Ts belongs to the
// branch that starts there, one equal to TL still to the 1/T branch. Corner periods that are not
// numbers (a site with a zero Ss and S1) put a period on no branch.
Branch branchAt(const DesignValues& v, double TL, double T) {
    if (T < v.T0)
        return Branch::Rising;
    if (v.T0 <= T && T < v.Ts)
        return Branch::Plateau;
    if (v.Ts <= T && T <= TL)
        return Branch::Descending;
    if (T > TL)
        return Branch::LongPeriod;
    return Branch::None;
}

double saOn(Branch branch, const DesignValues& v, double TL, double T) {
    switch (branch) {
    case Branch::Rising:
        return v.Sds * (0.4 + 0.6 * T / v.T0);
    case Branch::Plateau:
        return v.Sds;
    case Branch::Descending:
        return v.Sd1 / T;
    default:
        return v.Sd1 * TL / (T * T);
    }
}

// The corner periods that are points of a curve up to Tmax, in increasing order: T0 where a
// plateau follows it, Ts where the 1/T branch follows it, and TL where that branch ends there.
// Each is given the value of the branch it closes or opens, which agree at the corner.
struct Corner {
    double T;
    Branch branch;
};

int cornersOf(const DesignValues& v, double TL, double Tmax, std::array<Corner, 3>& corners) {
    int count = 0;
    const auto add = [&](double T, Branch branch) {
        if (std::isfinite(T) && T >= 0.0 && T <= Tmax && branchAt(v, TL, T) == branch)
            corners[static_cast<std::size_t>(count++)] = {T, branch};
    };
    add(v.T0, Branch::Plateau);
    add(v.Ts, Branch::Descending);
    if (v.Ts < TL)
        add(TL, Branch::Descending);
    return count;
}

} // namespace

DesignValues computeDesignValues(int Kelas, double Ss, double S1) {
    DesignValues v;
    v.Fa = Compute_Fa(Kelas, Ss);
    v.Fv = Compute_Fv(Kelas, S1);
    v.Sms = v.Fa * Ss;
    v.Sm1 = v.Fv * S1;
    v.Sds = (2.0 / 3.0) * v.Sms;
    v.Sd1 = (2.0 / 3.0) * v.Sm1;
    v.T0 = 0.2 * (v.Sd1 / v.Sds);
    v.Ts = v.Sd1 / v.Sds;
    return v;
}

void sampleSpectrum(const DesignValues& v, double TL, double Tmax, SpectrumCurve& curve,
                    double& Samax) {
    curve.clear();
    const auto store = [&](double T, Branch branch) {
        const double Sa = saOn(branch, v, TL, T);
        curve.push({T, Sa});
        if (Sa > Samax)
            Samax = Sa;
    };
    std::array<Corner, 3> corners{};
    const int cornerCount = cornersOf(v, TL, Tmax, corners);
    int nextCorner = 0;
    // Every corner goes in before the first sample past it. One on a sample, or a rounding step
    // beside it (T0 = 0.2 x 0.9999999999999999 s), is that sample: the spectrum is continuous
    // there, and a table of the curve shows each period once.
    const auto cornersBefore = [&](double T) {
        for (; nextCorner < cornerCount && corners[nextCorner].T <= T + kSamePeriod; ++nextCorner)
            if (corners[nextCorner].T < T - kSamePeriod)
                store(corners[nextCorner].T, corners[nextCorner].branch);
    };
    for (int k = 0; k <= kTmaxHighest * kSamplesPerSecond; ++k) {
        const double t = static_cast<double>(k) / kSamplesPerSecond;
        if (!(t <= Tmax))
            break;
        cornersBefore(t);
        if (const Branch branch = branchAt(v, TL, t); branch != Branch::None)
            store(t, branch);
    }
    // Corners between the last sample and Tmax end the curve.
    for (; nextCorner < cornerCount; ++nextCorner)
        store(corners[nextCorner].T, corners[nextCorner].branch);
}

double roundSamax(double Samax) {
    const double rounded = 0.1 * std::nearbyint(Samax / 0.1 + 0.49);
    if (rounded > 0.0 || !(Samax > 0.0) || !std::isfinite(Samax))
        return rounded;
    // A curve below a thousandth of a g: the next step of its own decade, so that the chart's
    // scale never falls to 0 and the curve is drawn.
    const double step = std::pow(10.0, std::floor(std::log10(Samax)));
    return step * std::ceil(Samax / step);
}

void computeClassSpectrum(int Kelas, double Ss, double S1, double TL, double Tmax,
                          ClassSpectrum& spectrum) {
    spectrum.values = computeDesignValues(Kelas, Ss, S1);
    double Samax = 0.0;
    sampleSpectrum(spectrum.values, TL, Tmax, spectrum.curve, Samax);
    spectrum.Samax = roundSamax(Samax);
}

void computeMcerSpectrum(const DesignValues& design, double TL, double Tmax, ClassSpectrum& mcer) {
    mcer.values = design;
    mcer.values.Sds = design.Sms;
    mcer.values.Sd1 = design.Sm1;
    double Samax = 0.0;
    sampleSpectrum(mcer.values, TL, Tmax, mcer.curve, Samax);
    mcer.Samax = roundSamax(Samax);
}

} // namespace kev
