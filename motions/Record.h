// A ground-motion record: one horizontal component of the ground's acceleration, sampled at a
// constant time step, in g; the units a record may come in, and the ground's velocity and
// displacement that follow from it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// Standard gravity, m/s²: the g of a record in g.
inline constexpr double kStandardGravity = 9.80665;

// The units a record's values come in.
enum class AccelerationUnit { G, MetresPerSecond2, Gal };

// The unit a suite or a command names: "g"; "m/s2", "m/s^2", "m/s²"; "gal", "cm/s2", "cm/s^2",
// "cm/s²"; in any letter case, blanks around it dropped. Nothing for any other text.
std::optional<AccelerationUnit> accelerationUnitNamed(std::string_view text);

// The unit's name as a suite writes it: "g", "m/s2", "gal".
std::string_view accelerationUnitName(AccelerationUnit unit);

// What one value in `unit` is in g.
double gPerUnit(AccelerationUnit unit);

// The formats a record is read and written in.
enum class RecordFormat {
    At2,          // the PEER NGA text: four header lines, NPTS and DT on the fourth, values in g
    TimeValue,    // two columns, the time (s) and the acceleration
    SingleColumn, // one column of accelerations, the time step given beside it
};

// The format a suite or a command names: "at2", "time-value", "column"; any letter case.
std::optional<RecordFormat> recordFormatNamed(std::string_view text);
std::string_view recordFormatName(RecordFormat format);

// One component.
struct Record {
    std::string id;     // the suite's id of its record; empty for a file read alone
    std::string source; // the file's path as it was given
    double dt = 0.0;    // s, constant, above 0
    std::vector<double> accelerationG;

    std::size_t size() const { return accelerationG.size(); }
    double duration() const { return dt * static_cast<double>(accelerationG.size()); }
};

// The largest absolute value: the peak ground acceleration of a component, g (0 for none).
double peakAbs(std::span<const double> values);

// The ground's velocity (m/s) and displacement (m) from rest at the first sample, for an
// acceleration (g) linear between samples: exact integrals of that piecewise-linear motion, no
// baseline correction.
struct GroundHistory {
    std::vector<double> velocity;     // m/s
    std::vector<double> displacement; // m
};
GroundHistory groundHistory(std::span<const double> accelerationG, double dt);

} // namespace kev
