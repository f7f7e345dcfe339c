#include "motions/ResponseSpectrum.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace kev {

namespace {

// Below this ωΔt the closed form loses digits to cancellation (its terms grow as 1/(ωΔt)³ while
// the coefficients they make stay of the order of Δt²): the coefficients come from the matrix
// exponential of the augmented system instead.
constexpr double kSeriesBelow = 0.5;

using Matrix4 = std::array<std::array<double, 4>, 4>;

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 c{};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                c[i][j] += a[i][k] * b[k][j];
    return c;
}

// exp(F) by scaling and squaring of its Taylor series.
Matrix4 exponential(Matrix4 f) {
    double norm = 0.0;
    for (const auto& row : f) {
        double sum = 0.0;
        for (const double x : row)
            sum += std::fabs(x);
        norm = std::max(norm, sum);
    }
    int squarings = 0;
    while (norm > 0.25) {
        norm /= 2.0;
        ++squarings;
    }
    const double scale = std::ldexp(1.0, -squarings);
    for (auto& row : f)
        for (double& x : row)
            x *= scale;
    Matrix4 sum{};
    Matrix4 term{};
    for (int i = 0; i < 4; ++i)
        sum[i][i] = term[i][i] = 1.0;
    for (int k = 1; k <= 18; ++k) {
        term = multiply(term, f);
        for (auto& row : term)
            for (double& x : row)
                x /= k;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                sum[i][j] += term[i][j];
    }
    for (int s = 0; s < squarings; ++s)
        sum = multiply(sum, sum);
    return sum;
}

// The state (u, v) after one step from (u0, v0) under a ground acceleration going linearly from
// a0 to a1: the free vibration that meets the initial state, plus the particular solution of
// the linear excitation, p0 + p1 τ.
std::array<double, 2> closedFormStep(double omega, double damping, double dt, double u0, double v0,
                                     double a0, double a1) {
    const double omegaD = omega * std::sqrt(1.0 - damping * damping);
    const double slope = (a1 - a0) / dt;
    const double p1 = -slope / (omega * omega);
    const double p0 = -a0 / (omega * omega) + 2.0 * damping * slope / (omega * omega * omega);
    const double c1 = u0 - p0;
    const double c2 = (v0 - p1 + damping * omega * c1) / omegaD;
    const double e = std::exp(-damping * omega * dt);
    const double c = std::cos(omegaD * dt);
    const double s = std::sin(omegaD * dt);
    const double u = e * (c1 * c + c2 * s) + p0 + p1 * dt;
    const double v =
        e * ((-damping * omega * c1 + omegaD * c2) * c - (omegaD * c1 + damping * omega * c2) * s) +
        p1;
    return {u, v};
}

struct Peak {
    double value = 0.0; // max |u|
    std::size_t index = 0;
    double u = 0.0;
};

// The recurrence over the record, keeping the first largest |u|; `history`, when not empty,
// receives u at every sample.
Peak integrate(std::span<const double> acc, const OscillatorStep& k, std::span<double> history) {
    Peak peak;
    const std::size_t n = acc.size();
    double u = 0.0;
    double v = 0.0;
    const bool keep = !history.empty();
    if (keep && n > 0)
        history[0] = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double a0 = acc[i - 1];
        const double a1 = acc[i];
        const double un = k.a11 * u + k.a12 * v + (k.b11 * a0 + k.b12 * a1);
        const double vn = k.a21 * u + k.a22 * v + (k.b21 * a0 + k.b22 * a1);
        u = un;
        v = vn;
        if (keep)
            history[i] = u;
        const double size = std::fabs(u);
        if (size > peak.value) {
            peak.value = size;
            peak.index = i;
            peak.u = u;
        }
    }
    return peak;
}

bool validPeriod(double period) {
    return std::isfinite(period) && period >= 0.0;
}

} // namespace

OscillatorStep oscillatorStep(double period, double damping, double dt) {
    const double omega = 2.0 * std::numbers::pi / period;
    OscillatorStep k;
    if (omega * dt >= kSeriesBelow) {
        const auto u0 = closedFormStep(omega, damping, dt, 1.0, 0.0, 0.0, 0.0);
        const auto v0 = closedFormStep(omega, damping, dt, 0.0, 1.0, 0.0, 0.0);
        const auto a0 = closedFormStep(omega, damping, dt, 0.0, 0.0, 1.0, 0.0);
        const auto a1 = closedFormStep(omega, damping, dt, 0.0, 0.0, 0.0, 1.0);
        k.a11 = u0[0], k.a21 = u0[1];
        k.a12 = v0[0], k.a22 = v0[1];
        k.b11 = a0[0], k.b21 = a0[1];
        k.b12 = a1[0], k.b22 = a1[1];
        return k;
    }
    // The state (u, v, a, s) with the ground acceleration a rising at the constant rate s over
    // the step: u' = v, v' = -ω²u - 2ζωv - a, a' = s, s' = 0. Its exponential over dt maps
    // (u0, v0, a0, (a1 - a0)/dt) to (u1, v1, a1, s).
    Matrix4 f{};
    f[0][1] = dt;
    f[1][0] = -omega * omega * dt;
    f[1][1] = -2.0 * damping * omega * dt;
    f[1][2] = -dt;
    f[2][3] = dt;
    const Matrix4 e = exponential(f);
    k.a11 = e[0][0], k.a12 = e[0][1];
    k.a21 = e[1][0], k.a22 = e[1][1];
    k.b11 = e[0][2] - e[0][3] / dt, k.b12 = e[0][3] / dt;
    k.b21 = e[1][2] - e[1][3] / dt, k.b22 = e[1][3] / dt;
    return k;
}

std::vector<PeakResponse> peakResponses(std::span<const double> accelerationG, double dt,
                                        std::span<const double> periods, double damping) {
    std::vector<PeakResponse> peaks(periods.size());
    for (std::size_t p = 0; p < periods.size(); ++p) {
        const double period = periods[p];
        PeakResponse& peak = peaks[p];
        if (!validPeriod(period)) {
            peak.sa = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        if (period == 0.0) {
            for (std::size_t i = 0; i < accelerationG.size(); ++i)
                if (std::fabs(accelerationG[i]) > peak.sa) {
                    peak.sa = std::fabs(accelerationG[i]);
                    peak.peakTime = dt * static_cast<double>(i);
                    peak.sign = accelerationG[i] > 0.0 ? 1 : -1;
                }
            continue;
        }
        const double omega = 2.0 * std::numbers::pi / period;
        const Peak found = integrate(accelerationG, oscillatorStep(period, damping, dt), {});
        peak.sa = omega * omega * found.value;
        peak.peakTime = dt * static_cast<double>(found.index);
        peak.sign = found.u > 0.0 ? 1 : (found.u < 0.0 ? -1 : 0);
        peak.displacement = found.u;
    }
    return peaks;
}

std::vector<double> pseudoSpectrum(std::span<const double> accelerationG, double dt,
                                   std::span<const double> periods, double damping) {
    std::vector<double> sa(periods.size());
    const auto peaks = peakResponses(accelerationG, dt, periods, damping);
    for (std::size_t p = 0; p < peaks.size(); ++p)
        sa[p] = peaks[p].sa;
    return sa;
}

void relativeDisplacement(std::span<const double> accelerationG, double dt, double period,
                          double damping, std::span<double> u) {
    if (!validPeriod(period) || period == 0.0) {
        const double fill = period == 0.0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
        for (double& x : u)
            x = fill;
        return;
    }
    integrate(accelerationG.first(std::min(accelerationG.size(), u.size())),
              oscillatorStep(period, damping, dt), u);
}

std::vector<double> relativeDisplacement(std::span<const double> accelerationG, double dt,
                                         double period, double damping) {
    std::vector<double> u(accelerationG.size());
    relativeDisplacement(accelerationG, dt, period, damping, u);
    return u;
}

} // namespace kev
