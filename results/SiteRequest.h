// The request of a run for one site: the texts as typed, which label every output, and the same
// read and checked: where its hazard values come from (the grid at a site, or values typed in),
// the class (chosen, or found from a soil log), Tmax, the risk category, the grid and what the
// outputs print. Each edge reads its own texts into one with readSiteRequest, whose ranges are
// the InputRanges; what is left to refuse depends on the grid or on the values together (a site
// outside the grid, TL below Ts), and computeRun says it.
#pragma once

#include "data/IntegritySums.h"
#include "results/ForceRequest.h"
#include "results/InputRanges.h"
#include "results/MotionsRequest.h"
#include "results/ProjectBlock.h"
#include "results/Refusal.h"
#include "seismic/DesignCategory.h"
#include "seismic/SiteClass.h"
#include "seismic/SoilClass.h"

#include <optional>
#include <string>
#include <string_view>

namespace kev {

// Hazard values typed in, as texts. PGA may be empty: PGA, FPGA and PGAm are then not given.
struct EnteredHazard {
    std::string Ss;
    std::string S1;
    std::string TL;
    std::string PGA;
    bool operator==(const EnteredHazard&) const = default;
};

// A request as the user typed it: the texts of the site's controls or options, the chosen class
// and risk category. The texts also label the outputs ("as typed" in the report) and are what a
// job file keeps; readSiteRequest reads them into a SiteRequest.
struct SiteTexts {
    std::string lonText;   // as typed
    std::string latText;   // as typed
    std::string tmaxText;  // as typed
    std::string placeText; // the place's name, shown in the report
    int classIndex = 0;    // item index of the site-class list; -1 when none is chosen
    // Set: the run takes these values instead of the grid's, and the site's texts are only its
    // labels in the report and on the chart.
    std::optional<EnteredHazard> entered;
    // Set: every class also gets its seismic design category.
    std::optional<RiskCategory> risk;
    // Set: the run gives the building's lateral forces too.
    std::optional<BuildingTexts> building;
    // Set: a suite of ground-motion records is scaled to the class's MCER curve.
    std::optional<MotionTexts> motions;
    bool operator==(const SiteTexts&) const = default;
};

// Hazard values typed in, read: each within its range.
struct EnteredValues {
    double Ss = 0.0;           // g
    double S1 = 0.0;           // g
    double TL = 0.0;           // s
    std::optional<double> PGA; // g; nothing when left empty
    bool operator==(const EnteredValues&) const = default;
};

// Where a class found from a soil log came from.
struct SoilClassSource {
    std::string logName;
    SoilClassification classification;
};

// The one request of a run: the texts as typed (its SiteTexts, the outputs' labels), what the
// edge knows besides them, and the texts as read (readSiteRequest sets them).
struct SiteRequest : SiteTexts {
    // Set when the class comes from a soil log: the log's name as the user gave it, and how it
    // was classified. classIndex holds the class found.
    std::optional<SoilClassSource> soil;
    // The grid a run from the grid reads, as its outputs name it.
    GridIdentity grid = shippedGridIdentity();
    // What the outputs print besides the values: the project block and the language.
    ReportPrint print;

    // Read from the texts.
    int Kelas = kClassSE; // kAllClasses, or a computed class SA to SE
    double Tmax = kDefaultTmax;
    // The site; for entered values only a label, and 0 when its text was no number.
    double lon = 0.0;
    double lat = 0.0;
    // Set: the run takes these values instead of the grid's (read from `entered`).
    std::optional<EnteredValues> enteredValues;
    // The building and its systems, read from `building`: what the run's forces take, or what was
    // refused of them. A refusal there refuses the forces, not the spectrum.
    std::optional<ForceRequest> forces;
    // Set: the records read from `motions`; Tmax is raised to cover their periods.
    std::optional<MotionRequest> motionRequest;
};

// A request as read from texts. When a text is refused, `refusal` says why and `request` holds
// what was read before it (a Tmax that was no number is 0).
struct SiteRead {
    SiteRequest request;
    std::optional<Refusal> refusal;
    bool ok() const { return !refusal; }
};

// Reads Tmax: a number above 0 up to kTmaxHighest seconds, or nothing.
std::optional<double> readTmax(std::string_view text);

// Reads entered hazard values: each within its InputRange (Ss, S1, TL, and PGA empty or within
// its range); nothing when one is outside its range or no number.
std::optional<EnteredValues> readEnteredValues(const EnteredHazard& entered);

// The class of a request: SF, which needs a site-specific analysis, is refused; -1 (no class
// chosen) is all classes.
std::optional<Refusal> classRefusal(int Kelas);

// The one way from texts to a request: `request` with its texts read, refused in the order the
// run has always refused them: class SF, Tmax, the records (all classes at once, their periods
// and damping), entered values out of range, a coordinate that is no number. `entered` set: the run
// takes those values, and the coordinates are only labels.
SiteRead readSiteRequest(SiteRequest request);
// The same in place, for a request kept from one batch row to the next: reads the texts of
// `request` into it, and gives the refusal.
std::optional<Refusal> readSiteTexts(SiteRequest& request);

} // namespace kev
