// The calculation run: from the texts of the site, Tmax and the chosen class to the hazard
// values, the design values and curve of each class, and the text report.
#pragma once

#include "data/HazardGrid.h"
#include "seismic/DesignSpectrum.h"
#include "seismic/Interpolation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

inline constexpr const char* kClassSFMessage = "Kelas F memerlukan Site Specific Analysis.";
inline constexpr const char* kOutOfRangeMessage = "Selected Coordinate is out of range.";
inline constexpr const char* kTmaxMessage = "Tmax must be a number above 0, up to 20 seconds.";
inline constexpr const char* kCoordinateFormatMessage =
    "Longitude and latitude must be decimal numbers with a point, for example 106.8167 and "
    "-6.1750.";

// The results of one site class, in the order the window keeps them.
struct valrec {
    double PGA = 0.0;
    double Ss = 0.0;
    double S1 = 0.0;
    double CRs = 0.0;
    double CR1 = 0.0;
    double TL = 0.0;
    double PGAm = 0.0;
    double FPGA = 0.0;
    double Tmax = 0.0;
    double T0 = 0.0;
    double Ts = 0.0;
    double Fa = 0.0;
    double Fv = 0.0;
    double Sms = 0.0;
    double Sm1 = 0.0;
    double Sds = 0.0;
    double Sd1 = 0.0;
};

// What the window's controls hold when the run starts.
struct RunRequest {
    std::string lonText;   // EdBujur, as typed
    std::string latText;   // EdLintang, as typed
    std::string tmaxText;  // edTmax
    std::string placeText; // the text of the place list, shown in the report
    int classIndex = 0;    // item index of the site-class list; -1 when none is chosen
};

// One class of the run, as one spectrum computation leaves it.
struct ClassResult {
    int Kelas = 0;          // 1..5
    valrec record;          // the window's VALTAB row of this class
    ClassSpectrum spectrum; // design values, curve, and the top of the chart's scale
};

struct RunResult {
    // Read before any test of the input.
    double Tmax = 0.0;
    double Bujur = 0.0;
    double Lintang = 0.0;
    int Kelas = 0;

    // Empty when the run went through; otherwise the message, and nothing below is set.
    std::string refusal;

    SiteHazard hazard;
    double FPGA = 0.0;                // of the chosen class; 1.0 for all classes
    double PGAm = 0.0;                // FPGA x PGA
    std::vector<ClassResult> classes; // SA first
    std::vector<std::string> report;  // the report's lines, without line ends

    bool ok() const { return refusal.empty(); }
};

// Reads a coordinate text: blanks and control characters around it are dropped, and text that is
// not a number gives nothing.
std::optional<double> readCoordinate(std::string_view text);

// Reads Tmax: a number above 0 up to kTmaxHighest seconds, or nothing.
std::optional<double> readTmax(std::string_view text);

// The record of class Kelas (1..5) at a site: the site's values, the class's FPGA and PGAm, and
// its design values.
valrec classRecord(const SiteHazard& hazard, int Kelas, const DesignValues& values);

RunResult runCalculation(const HazardGrid& grid, const RunRequest& request);

} // namespace kev
