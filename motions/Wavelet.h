// The improved tapered cosine wavelet of Al Atik and Abrahamson (2010), "An improved method for
// nonstationary spectral matching", Earthquake Spectra 26(3), 601-617, eq. 11-13:
//
//   f(t) = cos(ω' (t - tj + Δtj)) exp(-((t - tj + Δtj) / γj)²)
//   ω' = ω sqrt(1 - β²),  γj = 1.178 fj^-0.93,  Δtj = atan(sqrt(1 - β²) / β) / ω'
//
// a cosine of the oscillator's damped frequency under a Gaussian envelope, shifted by Δtj so that
// the oscillator's response to it peaks at tj. Its integral over all time is
// γ √π exp(-(ω' γ)² / 4): with γ as above and 5 % damping that is 6e-4 of the wavelet's own
// velocity scale 1/ω' at 0.1 Hz, 5e-5 at 0.5 Hz and less above, so that the wavelet adds no
// drift that matters to velocity. Its first moment is that integral times its centre, so that
// the displacement it leaves, measured from its centre, is its reach times that small velocity:
// 2 % of its peak displacement at 0.1 Hz, below 0.1 % from 1 Hz up.
#pragma once

namespace kev {

class TaperedCosineWavelet {
public:
    // The wavelet of the oscillator of `period` (s) and `damping` (fraction of critical, above 0
    // and below 1) whose response to it peaks at `peakTime` (s).
    TaperedCosineWavelet(double period, double damping, double peakTime);

    // Its value at time `t` (s), of unit amplitude at its centre.
    double operator()(double t) const;

    double dampedFrequency() const { return omegaDamped_; } // rad/s, ω'
    double width() const { return gamma_; }                 // s, γj
    double shift() const { return shift_; }                 // s, Δtj
    double centre() const { return peakTime_ - shift_; }    // s, where the envelope peaks
    // The half width beyond which the envelope is below 1e-8 of its top: outside centre() ± this
    // the wavelet is taken as zero.
    double reach() const { return reach_; }

    // ∫ f dt over all time, in closed form: γ √π exp(-(ω' γ)² / 4) (unit amplitude, so in s).
    double integral() const;
    // ∫ t f dt over all time: centre() times integral(), the odd part of the envelope's cosine
    // integrating to zero.
    double firstMoment() const;

private:
    double omegaDamped_;
    double gamma_;
    double shift_;
    double peakTime_;
    double reach_;
};

} // namespace kev
