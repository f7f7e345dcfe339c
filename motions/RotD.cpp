/*
 * Computes, for each period, the median and the largest peak response of two orthogonal components
 * over 180 rotation angles. Both components go through the same oscillator recurrence, which
 * yields a trajectory in the plane, and the peaks at all angles are read off the convex hull of
 * that trajectory and its mirror image. Points that cannot be hull vertices are dropped first, so
 * the sort inside the hull works on few points. The peaks are displacements until the final
 * scaling by ω²; for period 0 the accelerations themselves are the trajectory.
 */
#include "motions/RotD.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace kev {

namespace {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

double cross(const Point& o, const Point& a, const Point& b) {
    // Twice the signed area of the triangle o, a, b: above 0 for a left turn, 0 for points on one
    // line.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull's vertices counter-clockwise (Andrew's monotone chain); points on its edges
// are left out. `points` is reordered.
std::vector<Point> convexHull(std::vector<Point>& points) {
    // The chain relies on this order, with ties in x broken by y.
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    const std::size_t n = points.size();
    if (n < 3)
        return points;
    std::vector<Point> hull(2 * n);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Popping at 0 as well as below drops repeated points and points along an edge.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    // The upper chain runs back from the second last point; `lower` keeps it from popping the
    // finished lower chain, whose last point it starts from.
    for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the last entry is a repeat.
    hull.resize(k - 1);
    return hull;
}

// cos θ and sin θ of the angles 0°..179°.
struct Angles {
    std::array<double, kRotDAngles> c{};
    std::array<double, kRotDAngles> s{};
    Angles() {
        for (int k = 0; k < kRotDAngles; ++k) {
            const double theta = k * std::numbers::pi / 180.0;
            c[k] = std::cos(theta);
            s[k] = std::sin(theta);
        }
    }
};

const Angles& angles() {
    // Built on the first call and shared after that; the language makes this initialization
    // thread-safe, which matters to callers on several threads.
    static const Angles table;
    return table;
}

// The median of the 180 peaks: the mean of the 90th and 91st smallest.
double median(std::array<double, kRotDAngles> peaks) {
    constexpr std::size_t kUpper = kRotDAngles / 2; // the 91st smallest, from 0
    std::nth_element(peaks.begin(), peaks.begin() + kUpper, peaks.end());
    const double upper = peaks[kUpper];
    // After nth_element the first 90 entries are none above `upper`, so their largest is the 90th
    // smallest.
    const double lower = *std::max_element(peaks.begin(), peaks.begin() + kUpper);
    return 0.5 * (lower + upper);
}

// Both components' relative displacements in one loop: the two recurrences are independent, so
// the processor runs them side by side.
void integratePair(std::span<const double> a1, std::span<const double> a2, const OscillatorStep& k,
                   std::span<double> u1, std::span<double> u2) {
    const std::size_t n = a1.size();
    if (n == 0)
        return;
    double x = 0.0, vx = 0.0, y = 0.0, vy = 0.0;
    u1[0] = 0.0;
    u2[0] = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        // All four new values come from the old state, so they are assigned together afterwards.
        const double xn = k.a11 * x + k.a12 * vx + (k.b11 * a1[i - 1] + k.b12 * a1[i]);
        const double vxn = k.a21 * x + k.a22 * vx + (k.b21 * a1[i - 1] + k.b22 * a1[i]);
        const double yn = k.a11 * y + k.a12 * vy + (k.b11 * a2[i - 1] + k.b12 * a2[i]);
        const double vyn = k.a21 * y + k.a22 * vy + (k.b21 * a2[i - 1] + k.b22 * a2[i]);
        x = xn, vx = vxn, y = yn, vy = vyn;
        u1[i] = x;
        u2[i] = y;
    }
}

} // namespace

void rotatedPeaks(std::span<const double> x, std::span<const double> y, std::span<double> peaks) {
    const std::size_t n = std::min(x.size(), y.size());
    // The Akl–Toussaint prefilter: the points extreme in the directions 0°, 45°, 90° and 135°
    // and their negatives span an octagon inside the hull; a point within the octagon's inscribed
    // circle is no vertex of the hull.
    constexpr double kHalf = std::numbers::sqrt2 / 2.0;
    std::array<double, 4> best{};
    std::array<Point, 4> extreme{};
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = x[i];
        const double yi = y[i];
        const std::array<double, 4> along = {std::fabs(xi), std::fabs(kHalf * (xi + yi)),
                                             std::fabs(yi), std::fabs(kHalf * (yi - xi))};
        for (int k = 0; k < 4; ++k)
            if (along[k] > best[k]) {
                best[k] = along[k];
                extreme[k] = {xi, yi};
            }
    }
    std::vector<Point> octagon;
    for (const Point& p : extreme) {
        octagon.push_back(p);
        octagon.push_back({-p.x, -p.y});
    }
    const std::vector<Point> inner = convexHull(octagon);
    double radius = 0.0;
    // A motion along one line has a hull of two points and no inscribed circle; radius 0 then
    // keeps every point except those at the origin.
    if (inner.size() >= 3) {
        radius = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const Point& a = inner[i];
            const Point& b = inner[(i + 1) % inner.size()];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // The distance from the origin to the edge's line: for (1,0) to (0,1) it is 1/√2,
            // about 0.707.
            if (length > 0.0)
                radius = std::min(radius, std::fabs(a.x * b.y - a.y * b.x) / length);
        }
        if (!std::isfinite(radius))
            radius = 0.0;
    }
    // A little inside the circle, so that rounding in the distances never drops a vertex.
    const double kept = radius * radius * (1.0 - 1e-9);
    std::vector<Point> candidates;
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = x[i];
        const double yi = y[i];
        if (xi * xi + yi * yi > kept) {
            candidates.push_back({xi, yi});
            candidates.push_back({-xi, -yi});
        }
    }
    const std::vector<Point> hull = convexHull(candidates);
    const Angles& table = angles();
    for (int k = 0; k < kRotDAngles && k < static_cast<int>(peaks.size()); ++k) {
        double peak = 0.0;
        // A linear function over a convex shape is largest at a vertex, so the hull stands for all
        // samples. An empty hull, from a motion that is zero throughout, leaves 0.
        for (const Point& p : hull)
            peak = std::max(peak, std::fabs(p.x * table.c[k] + p.y * table.s[k]));
        peaks[k] = peak;
    }
}

std::vector<RotDValues> rotD(std::span<const double> acceleration1G,
                             std::span<const double> acceleration2G, double dt,
                             std::span<const double> periods, double damping) {
    const std::size_t n = std::max(acceleration1G.size(), acceleration2G.size());
    // A shorter component, at rest after its end.
    std::vector<double> padded1;
    std::vector<double> padded2;
    if (acceleration1G.size() < n) {
        padded1.assign(acceleration1G.begin(), acceleration1G.end());
        padded1.resize(n, 0.0);
        // The span now points into the padded copy, which therefore has to live as long as the
        // function.
        acceleration1G = padded1;
    }
    if (acceleration2G.size() < n) {
        padded2.assign(acceleration2G.begin(), acceleration2G.end());
        padded2.resize(n, 0.0);
        acceleration2G = padded2;
    }
    std::vector<RotDValues> values(periods.size());
    std::vector<double> u1(n);
    std::vector<double> u2(n);
    std::array<double, kRotDAngles> peaks{};
    for (std::size_t p = 0; p < periods.size(); ++p) {
        const double period = periods[p];
        if (!std::isfinite(period) || period < 0.0) {
            values[p].rotd50 = values[p].rotd100 = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        double scale = 1.0;
        if (period == 0.0) {
            rotatedPeaks(acceleration1G, acceleration2G, peaks);
        } else {
            const double omega = 2.0 * std::numbers::pi / period;
            // ω² is the same for all angles, so it can wait until the peaks are reduced to two
            // numbers.
            scale = omega * omega;
            integratePair(acceleration1G, acceleration2G, oscillatorStep(period, damping, dt), u1,
                          u2);
            rotatedPeaks(u1, u2, peaks);
        }
        // max_element returns the first of equal peaks, so ties go to the smallest angle.
        const auto largest = std::max_element(peaks.begin(), peaks.end());
        values[p].rotd100 = scale * *largest;
        values[p].angle100 = static_cast<int>(largest - peaks.begin());
        values[p].rotd50 = scale * median(peaks);
    }
    return values;
}

} // namespace kev
