#include "results/SiteRequest.h"

#include "data/Routines.h"

namespace kev {

namespace {} // namespace

std::optional<double> readTmax(std::string_view text) {
    return readWithin(text, kTmaxRange);
}

std::optional<EnteredValues> readEnteredValues(const EnteredHazard& entered) {
    const auto Ss = readWithin(entered.Ss, kSsRange);
    const auto S1 = readWithin(entered.S1, kS1Range);
    const auto TL = readWithin(entered.TL, kTLRange);
    const bool pgaGiven = !trimControls(entered.PGA).empty();
    const auto PGA = pgaGiven ? readWithin(entered.PGA, kPgaRange) : std::nullopt;
    if (!Ss || !S1 || !TL || (pgaGiven && !PGA))
        return std::nullopt;
    return EnteredValues{*Ss, *S1, *TL, PGA};
}

std::optional<Refusal> classRefusal(int Kelas) {
    if (Kelas > kClassSE)
        return Refusal{RefusalCode::ClassSF};
    return std::nullopt;
}

namespace {

// The records of a request: one class, and their texts read; Tmax raised to their longest period.
std::optional<Refusal> readMotions(SiteRequest& r) {
    if (!r.motions)
        return std::nullopt;
    if (r.Kelas == kAllClasses)
        return Refusal{RefusalCode::MotionsNeedOneClass};
    MotionRead motions = readMotionTexts(*r.motions);
    if (motions.refusal)
        return motions.refusal;
    if (const double longest = motionLongestPeriod(motions.request); longest > r.Tmax) {
        motions.request.tmaxAsked = r.Tmax;
        r.Tmax = longest;
    }
    r.motionRequest = std::move(motions.request);
    return std::nullopt;
}

} // namespace

SiteRead readSiteRequest(SiteRequest request) {
    SiteRead read;
    read.request = std::move(request);
    read.refusal = readSiteTexts(read.request);
    return read;
}

std::optional<Refusal> readSiteTexts(SiteRequest& r) {
    r.Kelas = r.classIndex < 0 ? kAllClasses : r.classIndex;
    const auto Tmax = readTmax(r.tmaxText);
    r.Tmax = Tmax.value_or(0.0);
    const auto lon = readCoordinate(r.lonText);
    const auto lat = readCoordinate(r.latText);
    r.lon = lon.value_or(0.0);
    r.lat = lat.value_or(0.0);
    r.enteredValues.reset();
    // The building's refusals refuse its forces alone, when the run computes them.
    r.forces.reset();
    if (r.building)
        r.forces = readBuildingTexts(*r.building);
    r.motionRequest.reset();
    if (auto refusal = classRefusal(r.Kelas))
        return refusal;
    if (!Tmax)
        return Refusal{RefusalCode::TmaxOutOfRange};
    if (auto refusal = readMotions(r))
        return refusal;
    if (r.entered) {
        r.enteredValues = readEnteredValues(*r.entered);
        if (!r.enteredValues)
            return Refusal{RefusalCode::EnteredOutOfRange};
        return std::nullopt;
    }
    // A coordinate that is no number is not read as 0: that would give the spectrum of another
    // place. It is told apart from a number outside the grid.
    if (!lon || !lat)
        return Refusal{RefusalCode::CoordinateNotNumber};
    return std::nullopt;
}

} // namespace kev
