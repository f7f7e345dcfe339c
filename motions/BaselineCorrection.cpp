/*
 * Integrates the acceleration to velocity and displacement, fits the polynomial to that
 * displacement and subtracts its second derivative from the caller's samples. correctDrift runs
 * this only when recordDrifts finds the end values too large, while removeBaseline runs it
 * directly. The samples are touched only after the fit has been solved, so an early return leaves
 * the record as it came, with `applied` false. The final values are then measured again on the
 * changed samples, not assumed to be zero.
 */
#include "motions/BaselineCorrection.h"

#include "motions/MotionMeasures.h"
#include "motions/Record.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kev {

namespace {

// The coefficients c2..c<highest> and the two multipliers of the ends.
constexpr int kMostTerms = kBaselineOrderHighest - 1 + 2;

// Solves the square system `m` x = `rhs` of `n` unknowns by Gaussian elimination with partial
// pivoting; false when it is singular.
bool solveSmall(std::array<std::array<double, kMostTerms>, kMostTerms>& m,
                std::array<double, kMostTerms>& rhs, int n) {
    // Pivoting is essential here, not just a gain in accuracy: the two multiplier rows have zeros
    // on the diagonal. Both arrays are overwritten, and `rhs` ends up holding the solution.
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        // Only an exact zero counts as singular; a nearly singular system is still solved.
        if (m[pivot][col] == 0.0)
            return false;
        std::swap(m[pivot], m[col]);
        std::swap(rhs[pivot], rhs[col]);
        for (int r = col + 1; r < n; ++r) {
            const double f = m[r][col] / m[col][col];
            for (int c = col; c < n; ++c)
                m[r][c] -= f * m[col][c];
            rhs[r] -= f * rhs[col];
        }
    }
    // Back substitution runs from the last row up, so the entries of `rhs` to the right of the
    // diagonal are already solved unknowns.
    for (int r = n - 1; r >= 0; --r) {
        double s = rhs[r];
        for (int c = r + 1; c < n; ++c)
            s -= m[r][c] * rhs[c];
        rhs[r] = s / m[r][r];
    }
    return true;
}

} // namespace

BaselineCorrection removeBaseline(std::vector<double>& accelerationG, double dt, int order) {
    BaselineCorrection out;
    out.order = std::clamp(order, kBaselineOrderLowest, kBaselineOrderHighest);
    // Order 5 gives four terms, the powers 2, 3, 4 and 5; index k stands for power k + 2
    // throughout.
    const int terms = out.order - 1; // the powers 2..order
    const GroundHistory before = groundHistory(accelerationG, dt);
    const std::size_t n = accelerationG.size();
    if (n > 0) {
        out.finalVelocityBefore = before.velocity.back();
        out.finalDisplacementBefore = before.displacement.back();
        // Preset to the values before, so that the early returns report an unchanged record.
        out.finalVelocityAfter = out.finalVelocityBefore;
        out.finalDisplacementAfter = out.finalDisplacementBefore;
    }
    // Order 5 needs at least 6 samples. The test also keeps n - 1 from being zero as a divisor
    // below, and its negated form rejects a NaN step too.
    if (n < static_cast<std::size_t>(terms) + 2 || !(dt > 0.0))
        return out;

    // Least squares in the time made dimensionless by the record's length, τ = t / L, for a
    // system that stays well conditioned: d ≈ Σ e_k τ^k, and c_k = e_k / L^k. The ends are held
    // by Lagrange multipliers: Σ e_k = d(L) and Σ k e_k = L v(L).
    const double length = static_cast<double>(n - 1) * dt;
    std::array<std::array<double, kMostTerms>, kMostTerms> system{};
    std::array<double, kMostTerms> rhs{};
    for (std::size_t i = 0; i < n; ++i) {
        // Runs from 0 to exactly 1 at the last sample, which is why the end conditions reduce to
        // plain sums of the coefficients.
        const double tau = static_cast<double>(i) / static_cast<double>(n - 1);
        std::array<double, kMostTerms> basis{};
        double power = tau * tau;
        for (int k = 0; k < terms; ++k) {
            basis[k] = power;
            power *= tau;
        }
        for (int r = 0; r < terms; ++r) {
            rhs[r] += basis[r] * before.displacement[i];
            for (int c = 0; c < terms; ++c)
                system[r][c] += basis[r] * basis[c];
        }
    }
    // Borders the normal equations with the two end conditions, once as rows and once as columns,
    // which keeps the system symmetric. Every power of τ is 1 at τ = 1, and its slope there is the
    // power itself. The lower right 2 by 2 block stays zero.
    for (int k = 0; k < terms; ++k) {
        const double slope = static_cast<double>(kBaselineOrderLowest - 1 + k);
        system[terms][k] = system[k][terms] = 1.0;
        system[terms + 1][k] = system[k][terms + 1] = slope;
    }
    rhs[terms] = before.displacement.back();
    // The slope is taken in τ, so the velocity is multiplied by the length: dd/dτ = L · dd/dt.
    rhs[terms + 1] = length * before.velocity.back();
    if (!solveSmall(system, rhs, terms + 2))
        return out;

    out.applied = true;
    out.coefficients.resize(terms);
    // Goes back from τ to seconds; the last two entries of `rhs` are the multipliers and are not
    // used.
    for (int k = 0; k < terms; ++k)
        out.coefficients[k] = rhs[k] / std::pow(length, kBaselineOrderLowest - 1 + k);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        double second = 0.0; // m/s², the polynomial's second derivative at t
        for (int k = 0; k < terms; ++k) {
            const int power = kBaselineOrderLowest - 1 + k;
            // The derivative of c t^p taken twice is p (p - 1) c t^(p - 2). For p = 2 this is the
            // constant 2c, also at t = 0, where pow(0, 0) gives 1.
            second += static_cast<double>(power * (power - 1)) * out.coefficients[k] *
                      std::pow(t, power - 2);
        }
        // The polynomial is in metres and the samples are in g, hence the division.
        const double removed = second / kStandardGravity;
        accelerationG[i] -= removed;
        out.largestRemoved = std::max(out.largestRemoved, std::fabs(removed));
    }
    const GroundHistory after = groundHistory(accelerationG, dt);
    out.finalVelocityAfter = after.velocity.back();
    out.finalDisplacementAfter = after.displacement.back();
    return out;
}

// Either limit is enough. With the defaults, a peak velocity of 0.20 m/s allows a final one of
// 0.01 m/s. The comparison is strict, so a record of zeros does not drift.
bool recordDrifts(std::span<const double> accelerationG, double dt, const DriftLimits& limits) {
    const MotionMeasures m = measureMotion(accelerationG, dt);
    return std::fabs(m.finalVelocity) > limits.velocity * m.pgv ||
           std::fabs(m.finalDisplacement) > limits.displacement * m.pgd;
}

BaselineCorrection correctDrift(std::vector<double>& accelerationG, double dt,
                                const DriftLimits& limits, int order) {
    if (recordDrifts(accelerationG, dt, limits))
        return removeBaseline(accelerationG, dt, order);
    // Without drift `order` stays 0 and there are no coefficients; the values before and after are
    // the same measurement.
    BaselineCorrection out;
    if (!accelerationG.empty()) {
        const MotionMeasures m = measureMotion(accelerationG, dt);
        out.finalVelocityBefore = out.finalVelocityAfter = m.finalVelocity;
        out.finalDisplacementBefore = out.finalDisplacementAfter = m.finalDisplacement;
    }
    return out;
}

} // namespace kev
