// Design spectral values of SNI 1726:2019 and the sampled design response spectrum.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace kev {

// The design values of one site class.
struct DesignValues {
    double Fa = 0.0;
    double Fv = 0.0;
    double Sms = 0.0; // g
    double Sm1 = 0.0; // g
    double Sds = 0.0; // g
    double Sd1 = 0.0; // g
    double T0 = 0.0;  // s
    double Ts = 0.0;  // s
};

// Fa and Fv of class Kelas (1..5) and the values that follow from them. A zero Ss or S1 gives
// infinite or not-a-number corner periods; nothing is raised.
DesignValues computeDesignValues(int Kelas, double Ss, double S1);

struct SpectrumPoint {
    double T = 0.0;  // s
    double Sa = 0.0; // g
};

// The longest period a curve may be sampled to (any above 0 up to it): up to 20 s a curve has at
// most 401 samples and three corner points.
inline constexpr double kTmaxHighest = 20.0;
inline constexpr int kMaxSpectrumPoints = 404;

// One class's sampled curve, by non-decreasing period; fixed storage, nothing allocated.
class SpectrumCurve {
public:
    std::span<const SpectrumPoint> points() const { return points_; }
    int size() const { return static_cast<int>(points_.size()); }

    void clear() { points_.clear(); }
    // False, storing nothing, when the curve is full.
    bool push(SpectrumPoint point) {
        if (points_.size() == static_cast<std::size_t>(kMaxSpectrumPoints))
            return false;
        if (points_.empty())
            points_.reserve(kMaxSpectrumPoints);
        points_.push_back(point);
        return true;
    }

private:
    // Empty until the first point: a run of design values alone (a batch row) makes no room.
    std::vector<SpectrumPoint> points_;
};

// Samples the spectrum of `values` at every multiple of 0.05 s from 0 up to Tmax, each period
// formed from its index (the 121st sample is exactly the double 6.0). The corners T0, Ts and TL
// that lie within 0 to Tmax are points of the curve wherever they fall, in period order; a corner
// on a sample, or within a nanosecond of it, is that sample, so no period appears twice. `Samax` is
// raised to the largest Sa stored. Up to kTmaxHighest a curve has at most 401 samples and three
// corners.
void sampleSpectrum(const DesignValues& values, double TL, double Tmax, SpectrumCurve& curve,
                    double& Samax);

// The top of the chart's scale: Samax raised to the next multiple of 0.1, an excess of less than
// 0.001 over a multiple dropped (0.72 gives 0.8, 1.0004 gives 1.0). A Samax above 0 that this
// would round to 0 is raised to the next step of its decade instead (0.00053 gives 0.0006).
double roundSamax(double Samax);

// What one class's spectrum computation hands to the report and the chart.
struct ClassSpectrum {
    DesignValues values;
    SpectrumCurve curve;
    double Samax = 0.0; // the largest Sa of the curve, rounded by roundSamax
};

// Design values and curve of class Kelas (1..5).
void computeClassSpectrum(int Kelas, double Ss, double S1, double TL, double Tmax,
                          ClassSpectrum& spectrum);

// The risk-targeted maximum considered earthquake (MCER) spectrum of a class: the design
// spectrum's shape with SMS and SM1 in place of SDS and SD1, the same T0, Ts and TL, sampled as
// the design curve is. Its `values` are the design values with Sds = Sms and Sd1 = Sm1.
void computeMcerSpectrum(const DesignValues& design, double TL, double Tmax, ClassSpectrum& mcer);

} // namespace kev
