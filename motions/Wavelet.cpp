/*
 * Computes the wavelet's constants once, on construction, so that its values and closed-form
 * integrals need only those.
 */
#include "motions/Wavelet.h"

#include <cmath>
#include <numbers>

namespace kev {

namespace {

// The envelope's depth at the wavelet's reach: exp(-(reach / γ)²) = 1e-8.
const double kReachInWidths = std::sqrt(std::log(1e8));

} // namespace

// The damped frequency comes before the shift and the width before the reach, as each is built on
// the other. A period of 1 s with 5 % damping gives a width of 1.178 s, a shift of about 0.242 s
// and a reach of about 5.06 s.
TaperedCosineWavelet::TaperedCosineWavelet(double period, double damping, double peakTime) {
    const double frequency = 1.0 / period;
    const double omega = 2.0 * std::numbers::pi * frequency;
    const double root = std::sqrt(1.0 - damping * damping);
    omegaDamped_ = omega * root;
    gamma_ = 1.178 * std::pow(frequency, -0.93);
    shift_ = std::atan(root / damping) / omegaDamped_;
    peakTime_ = peakTime;
    reach_ = kReachInWidths * gamma_;
}

double TaperedCosineWavelet::operator()(double t) const {
    const double s = t - peakTime_ + shift_;
    const double u = s / gamma_;
    return std::cos(omegaDamped_ * s) * std::exp(-u * u);
}

double TaperedCosineWavelet::integral() const {
    const double x = omegaDamped_ * gamma_;
    return gamma_ * std::sqrt(std::numbers::pi) * std::exp(-x * x / 4.0);
}

double TaperedCosineWavelet::firstMoment() const {
    return centre() * integral();
}

} // namespace kev
