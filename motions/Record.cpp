/*
 * Turns unit and format names into enumerators and back through two constant tables, gives the
 * factor that brings a value to g, and integrates acceleration into ground velocity and
 * displacement. The table readers multiply file values by that factor, so groundHistory takes g
 * and converts to m/s² itself.
 */
#include "motions/Record.h"

#include "data/NameTable.h"
#include "data/Routines.h"

#include <array>
#include <cmath>
#include <utility>

namespace kev {

namespace {

// The spelling accelerationUnitName is declared to give stands first for its unit; \xC2\xB2 is ²
// in UTF-8.
constexpr std::array<std::pair<std::string_view, AccelerationUnit>, 10> kUnitNames = {{
    {"g", AccelerationUnit::G},
    {"m/s2", AccelerationUnit::MetresPerSecond2},
    {"m/s^2", AccelerationUnit::MetresPerSecond2},
    {"m/s\xC2\xB2", AccelerationUnit::MetresPerSecond2},
    {"m/s/s", AccelerationUnit::MetresPerSecond2},
    {"gal", AccelerationUnit::Gal},
    {"cm/s2", AccelerationUnit::Gal},
    {"cm/s^2", AccelerationUnit::Gal},
    {"cm/s\xC2\xB2", AccelerationUnit::Gal},
    {"cm/s/s", AccelerationUnit::Gal},
}};

constexpr std::array<std::pair<std::string_view, RecordFormat>, 3> kFormatNames = {{
    {"at2", RecordFormat::At2},
    {"time-value", RecordFormat::TimeValue},
    {"column", RecordFormat::SingleColumn},
}};

} // namespace

std::optional<AccelerationUnit> accelerationUnitNamed(std::string_view text) {
    return named(kUnitNames, text);
}

std::string_view accelerationUnitName(AccelerationUnit unit) {
    return nameOf(kUnitNames, unit);
}

double gPerUnit(AccelerationUnit unit) {
    switch (unit) {
    case AccelerationUnit::G:
        return 1.0;
    case AccelerationUnit::MetresPerSecond2:
        return 1.0 / kStandardGravity;
    case AccelerationUnit::Gal:
        // 1 Gal is 0.01 m/s², so 980.665 Gal come to 1 g.
        return 0.01 / kStandardGravity;
    }
    return 1.0;
}

std::optional<RecordFormat> recordFormatNamed(std::string_view text) {
    return named(kFormatNames, text);
}

std::string_view recordFormatName(RecordFormat format) {
    return nameOf(kFormatNames, format);
}

double peakAbs(std::span<const double> values) {
    double peak = 0.0;
    for (const double value : values)
        peak = std::max(peak, std::fabs(value));
    return peak;
}

GroundHistory groundHistory(std::span<const double> accelerationG, double dt) {
    GroundHistory history;
    const std::size_t n = accelerationG.size();
    // Entry 0 stays zero, the state of rest; an empty input gives two empty vectors.
    history.velocity.assign(n, 0.0);
    history.displacement.assign(n, 0.0);
    double v = 0.0;
    double d = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double a0 = accelerationG[i - 1] * kStandardGravity;
        const double a1 = accelerationG[i] * kStandardGravity;
        // The acceleration linear over the step: its velocity a trapezoid, its displacement the
        // integral of that velocity.
        d += dt * v + dt * dt * (2.0 * a0 + a1) / 6.0;
        // v changes after d, since the displacement step needs the velocity at the start of the
        // step. From rest, a 1 s step from 0 to 6 m/s² gives d = 1 m and v = 3 m/s.
        v += dt * (a0 + a1) / 2.0;
        history.velocity[i] = v;
        history.displacement[i] = d;
    }
    return history;
}

} // namespace kev
