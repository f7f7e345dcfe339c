// Response spectra of a component: the peak response of damped single-degree-of-freedom
// oscillators to the ground acceleration, by the exact solution for an excitation linear between
// samples (Nigam and Jennings 1969).
//
// An oscillator of period T and damping ratio ζ under the ground acceleration a(t) moves
// relative to the ground by u(t): ü + 2ζωu̇ + ω²u = -a(t), ω = 2π/T, at rest at the first sample.
// Its pseudo-acceleration is Sa = ω² max|u|. With a in g, u is in g·s² (kStandardGravity times it
// is metres) and Sa in g. T = 0 is the rigid oscillator: Sa is the peak ground acceleration.
// Peaks are taken at the samples, over the record's duration.
#pragma once

#include <span>
#include <vector>

namespace kev {

inline constexpr double kDefaultDamping = 0.05;

// The recurrence of one oscillator over one time step: the state after the step from the state
// before and the ground acceleration at both ends of the step,
//   u' = a11 u + a12 v + b11 a0 + b12 a1,   v' = a21 u + a22 v + b21 a0 + b22 a1.
// Computed once per period and time step.
struct OscillatorStep {
    double a11 = 0.0, a12 = 0.0, a21 = 0.0, a22 = 0.0;
    double b11 = 0.0, b12 = 0.0, b21 = 0.0, b22 = 0.0;
};

// The step of an oscillator of `period` (s, above 0) and `damping` (0 <= ζ < 1) over `dt`.
OscillatorStep oscillatorStep(double period, double damping, double dt);

// The peak of one oscillator's response.
struct PeakResponse {
    double sa = 0.0;           // g: ω² max|u|, or the peak ground acceleration for T = 0
    double peakTime = 0.0;     // s from the first sample, the first sample where |u| peaks
    int sign = 0;              // of u there (of the ground acceleration for T = 0): +1, -1, 0
    double displacement = 0.0; // u at the peak, g·s² (0 for T = 0)
};

// The pseudo-acceleration (g) at each period. A period below 0 or not finite gives NaN.
std::vector<double> pseudoSpectrum(std::span<const double> accelerationG, double dt,
                                   std::span<const double> periods,
                                   double damping = kDefaultDamping);

// The peak, its time and sign at each period, as pseudoSpectrum computes them.
std::vector<PeakResponse> peakResponses(std::span<const double> accelerationG, double dt,
                                        std::span<const double> periods,
                                        double damping = kDefaultDamping);

// The relative displacement u (g·s²) at every sample for one period into `u` (of the record's
// size); for T = 0, u is 0 throughout.
void relativeDisplacement(std::span<const double> accelerationG, double dt, double period,
                          double damping, std::span<double> u);
std::vector<double> relativeDisplacement(std::span<const double> accelerationG, double dt,
                                         double period, double damping = kDefaultDamping);

} // namespace kev
