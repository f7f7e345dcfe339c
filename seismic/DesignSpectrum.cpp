#include "seismic/DesignSpectrum.h"

#include "seismic/SiteCoefficients.h"

#include <cmath>

namespace kev {

namespace {

constexpr double kPeriodStep = 0.05;
// Keeps the sample nominally equal to Tmax inside despite the accumulated rounding of t.
constexpr double kTmaxTolerance = 0.001;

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
    bool T0flag = false;
    bool Tsflag = false;
    bool TLflag = false;
    const auto store = [&](double T, double Sa) {
        if (!curve.push({T, Sa}))
            return false;
        if (Sa > Samax)
            Samax = Sa;
        return true;
    };

    // A corner is stored only directly before the first sample of the branch it opens, with the
    // value of that branch's formula.
    for (double t = 0.0; t <= Tmax + kTmaxTolerance; t += kPeriodStep) {
        bool stored = true;
        if (t < v.T0) {
            stored = store(t, v.Sds * (0.4 + 0.6 * t / v.T0));
        } else if (v.T0 <= t && t < v.Ts) {
            if (!T0flag) {
                T0flag = true;
                stored = store(v.T0, v.Sds);
            }
            stored = stored && store(t, v.Sds);
        } else if (v.Ts <= t && t <= TL) {
            if (!Tsflag) {
                Tsflag = true;
                stored = store(v.Ts, v.Sd1 / v.Ts);
            }
            stored = stored && store(t, v.Sd1 / t);
        } else if (t > TL) {
            if (!TLflag) {
                TLflag = true;
                stored = store(TL, v.Sd1 / TL);
            }
            stored = stored && store(t, v.Sd1 * TL / (t * t));
        }
        if (!stored)
            return;
    }
}

double roundSamax(double Samax) {
    return 0.1 * std::nearbyint(Samax / 0.1 + 0.49);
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
