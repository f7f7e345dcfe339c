// The calculation run: from a request read at its edge (results/SiteRequest.h) to the hazard
// values, the design values and curve of each class, and the text report.
#pragma once

#include "data/HazardGrid.h"
#include "data/IntegritySums.h"
#include "results/InputRanges.h"
#include "results/MotionsRun.h"
#include "results/ProjectBlock.h"
#include "results/Refusal.h"
#include "results/SiteRequest.h"
#include "seismic/DesignCategory.h"
#include "seismic/DesignSpectrum.h"
#include "seismic/Interpolation.h"
#include "seismic/SiteClass.h"
#include "seismic/SoilClass.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// Where the hazard values of a run come from.
enum class HazardSource {
    Grid,    // interpolated at the site from the hazard grid
    Entered, // typed in by the user: the official values of the site, read from the national map
};

// The values of one site class as the window shows them, in the order it has always kept them:
// the site's values with the class's FPGA, PGAm and design values. A view, made from a
// ClassResult when asked for (ClassResult::record); the run keeps each value once. The longest
// period of the curves is the run's (RunResult::Tmax).
struct valrec {
    double PGA = 0.0;
    double Ss = 0.0;
    double S1 = 0.0;
    double CRs = 0.0;
    double CR1 = 0.0;
    double TL = 0.0;
    double PGAm = 0.0;
    double FPGA = 0.0;
    double T0 = 0.0;
    double Ts = 0.0;
    double Fa = 0.0;
    double Fv = 0.0;
    double Sms = 0.0;
    double Sm1 = 0.0;
    double Sds = 0.0;
    double Sd1 = 0.0;
};

// One class of the run: the class, the site's hazard values, and what the class makes of them.
struct ClassResult {
    int Kelas = 0;     // 1..5
    SiteHazard hazard; // the site's values, the same for every class of a run
    // The class's FPGA, also in a run for all classes; not a number without a PGA.
    double FPGA = 0.0;
    ClassSpectrum spectrum; // design values, curve, and the top of the chart's scale
    ClassSpectrum mcer;     // the MCER curve: SMS and SM1 in place of SDS and SD1
    std::optional<DesignCategory> category; // when the request names a risk category

    double PGAm() const { return FPGA * hazard.PGA; }
    // The class's values as the window shows them.
    valrec record() const;
};

struct RunResult {
    // Read before any test of the input.
    double Tmax = 0.0;
    double Bujur = 0.0;
    double Lintang = 0.0;
    int Kelas = 0;

    // Empty when the run went through; otherwise what was refused, and nothing below is set.
    std::optional<Refusal> refusal;

    HazardSource source = HazardSource::Grid;
    // Not-a-number marks a value the run does not have: CRs and CR1 of entered values, and PGA,
    // FPGA and PGAm when no PGA was entered.
    SiteHazard hazard;
    double FPGA = 0.0;                // of the chosen class; 1.0 for all classes
    double PGAm = 0.0;                // FPGA x PGA
    std::vector<ClassResult> classes; // SA first
    std::vector<std::string> report;  // the report's lines, without line ends
    // Set when the request has a building: its lateral forces with the values of the run's one
    // class, or why it has none.
    std::optional<ForcesOutcome> forces;
    // The suite of ground-motion records scaled to the class's MCER curve, when the request has
    // one (runCalculation; the window runs it on a thread of its own with runMotions).
    std::optional<MotionsRun> motions;

    bool ok() const { return !refusal; }
};

// Whether a run samples the curves of its classes, or gives their design values only (a batch of
// many sites).
enum class RunCurves { Sampled, DesignValuesOnly };

// The run's values: the refusals that depend on the grid or on the values together, the hazard
// values at the site and each class's design values, curves and category. A run for many sites
// passes the same `run` again: its room is reused.
void computeRun(const HazardGrid& grid, const SiteRequest& request, RunResult& run,
                RunCurves curves = RunCurves::Sampled);

// A refused run: what was read of the request, and the refusal.
void refuseRun(const SiteRead& read, RunResult& run);

// The refusal of a class whose Ts lies beyond TL, with TL, Ts and the class: the design
// spectrum's 1/T branch then ends before it starts. The national map's TL is 6 s or more, so this
// is a TL typed wrong. Nothing when Ts <= TL.
std::optional<Refusal> periodOrderRefusal(int Kelas, const DesignValues& values, double TL);

// The run of a request read at its edge: refused as read, or computeRun, and the text report;
// and the request's ground-motion records scaled to the class's MCER curve.
RunResult runCalculation(const HazardGrid& grid, const SiteRead& read);

} // namespace kev
