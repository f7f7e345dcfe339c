// The site class of SNI 1726:2019 from the soil investigation: the averages of the top 30 m of a
// borehole or shear-wave log (vs, N, N of the cohesionless layers, su of the cohesive ones), the
// class each gives by the table of site classes, the one that governs, and the rules for soft
// clay (SE) and for soils that need a site-specific analysis (SF).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kev {

enum class SoilKind { Unknown, Cohesive, Cohesionless };
enum class SpecialSoil { None, Liquefiable, Sensitive, Collapsible, Peat };

// One layer of the log, from the top down. A value the log does not give is empty.
struct SoilLayer {
    double top = 0.0;         // m below the ground
    double bottom = 0.0;      // m below the ground
    std::optional<double> vs; // shear-wave velocity, m/s
    std::optional<double> N;  // SPT blows per 30 cm
    std::optional<double> su; // undrained shear strength, kPa
    std::optional<double> PI; // plasticity index, %
    std::optional<double> w;  // water content, %
    SoilKind soil = SoilKind::Unknown;
    SpecialSoil special = SpecialSoil::None;
    // The words the log gave for them, as written ("lempung", "gambut"); empty for a layer not
    // read from a log, which the names of `soil` and `special` then stand for.
    std::string soilWord;
    std::string specialWord;
};

// The depth the averages are taken over.
inline constexpr double kSoilProfileDepth = 30.0; // m
// Depths and thicknesses are compared to the millimetre: each is rounded to whole millimetres
// first, so that a log reaching 29.9999999 m reaches 30 m and 3.0000000004 m of a soil is not more
// than 3 m, while 3.001 m is. (A bound drawn at exactly 1 mm would itself fall to rounding for a
// log given to the millimetre.)
inline constexpr double kDepthResolution = 0.001; // m
long long depthInMillimetres(double metres);
// An average is given its class as the report prints it, to this many decimals: a vs that prints
// as 750.0 lies on the bound of SC and SB even where its double lies a rounding step above.
inline constexpr int kSoilAverageDecimals = 1;
// N and su are taken up to these values in the averages.
inline constexpr double kHighestN = 100.0;
inline constexpr double kHighestSu = 250.0; // kPa

// What the table of site classes reads: vs̄, N̄ or N̄ch (both read as N), s̄u.
enum class SoilQuantity { Vs, N, Su };

// A bound of the table between a softer and a harder class, and where a value on it belongs.
enum class OnBound {
    Harder, // the table's sign gives it to the harder class (vs̄ < 175 is SE: 175 is SD)
    Softer, // the table's sign gives it to the softer class (vs̄ > 1500 is SA: 1500 is SB)
    Shared, // both classes name it (350 ends SD's "175 to 350" and starts SC's "350 to 750"):
            // the softer class, and the engineer is told to check both
};

struct SoilClassBound {
    SoilQuantity quantity;
    double value;
    int softer; // site class numbers, as seismic/SiteClass.h counts them
    int harder;
    OnBound onBound;
};

// Every bound of the table, by quantity and increasing value; the softest class of each
// quantity is SE.
extern const std::vector<SoilClassBound> kSoilClassBounds;

// The class a value of `quantity` gives, and whether it lies on a shared bound.
struct QuantityClass {
    int Kelas = 0;
    bool onSharedBound = false;
};
QuantityClass classOfQuantity(SoilQuantity quantity, double value);

// Consecutive layers, numbered from 1: `first` to `last`, both included.
struct LayerRange {
    int first = 0;
    int last = 0;
    bool operator==(const LayerRange&) const = default;
};

// The ranges a text of a set of layers names; the rest it counts.
inline constexpr std::size_t kLayerRangesShown = 10;

// The numbers of a set of layers as ranges, in increasing order; a layer added after the last
// range's end extends it.
struct LayerSet {
    std::vector<LayerRange> ranges;

    void add(int layer);
    bool empty() const { return ranges.empty(); }
    bool single() const; // one layer
    // "1-6, 9": a range of three layers or more with a dash, "1, 2" for two; after the first
    // kLayerRangesShown ranges, how many layers more ("1, 3, ... 19 and 480 more").
    std::string numbers() const;
    // "layer 3", "layers 1, 2", "layers 1-6, 9".
    std::string text() const;
    bool operator==(const LayerSet&) const = default;
};

// One average over the top 30 m.
struct SoilAverage {
    std::optional<double> value; // empty where the log has no data for it
    LayerSet layers;             // the layers it covers
    int Kelas = 0;               // the class it gives, from the value as shown; 0 without a value
    bool onSharedBound = false;
    std::string missing; // why there is no value, where the log gives the quantity in part
    std::string leftOut; // the layers the average leaves out although they give its quantity
};

struct SoilClassification {
    // Set when the log cannot be classified (too shallow, no layer); nothing below is then set.
    std::string refusal;
    std::vector<SoilLayer> layers; // the layers of the top 30 m, the last one cut at 30 m
    SoilAverage vs;
    SoilAverage N;
    SoilAverage Nch;
    SoilAverage su;
    int Kelas = 0;                  // the governing class: SA to SE, or SF
    std::string governing;          // which method governs, and why
    std::vector<std::string> rules; // the SE and SF rules that applied, each as a sentence
    // What the reader must know besides: a last layer taken on to 30 m, the layers an average left
    // out; each a sentence.
    std::vector<std::string> notes;
    bool undecided = false; // no average could decide: SE is taken, as the standard allows
    // Where the log ended when its last layer was taken on to 30 m; empty otherwise. The layer so
    // extended counts to 30 m in every average and every rule.
    std::optional<double> extendedFrom;

    bool ok() const { return refusal.empty(); }
};

// Classifies `log`, its layers from the top down without gaps. A log that ends above 30 m is
// refused, unless `extendLastLayer` says that its last layer goes on to 30 m. The log is taken by
// value: a caller that moves it in spares a copy of a long log.
SoilClassification classifySoilLog(std::vector<SoilLayer> log, bool extendLastLayer);

} // namespace kev
