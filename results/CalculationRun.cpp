#include "results/CalculationRun.h"

#include "data/Routines.h"
#include "results/Report.h"
#include "seismic/SiteClass.h"
#include "seismic/SiteCoefficients.h"

#include <cmath>
#include <limits>

namespace kev {

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A number within `range`; nothing for anything else, not-a-number included.
std::optional<double> readWithin(std::string_view text, const InputRange& range) {
    const auto value = tryStof(trimControls(text));
    if (!value || !range.holds(*value))
        return std::nullopt;
    return *value + 0.0; // "-0" is 0, and is shown so
}

double fpgaOf(int Kelas, double PGA) {
    return std::isnan(PGA) ? kNoValue : computeFPGA(Kelas, PGA);
}

} // namespace

std::optional<double> readTmax(std::string_view text) {
    return readWithin(text, kTmaxRange);
}

std::optional<SiteHazard> readEnteredHazard(const EnteredHazard& entered) {
    const auto Ss = readWithin(entered.Ss, kSsRange);
    const auto S1 = readWithin(entered.S1, kS1Range);
    const auto TL = readWithin(entered.TL, kTLRange);
    const bool pgaGiven = !trimControls(entered.PGA).empty();
    const auto PGA = pgaGiven ? readWithin(entered.PGA, kPgaRange) : kNoValue;
    if (!Ss || !S1 || !TL || !PGA)
        return std::nullopt;
    return SiteHazard{*PGA, *Ss, *S1, kNoValue, kNoValue, *TL};
}

valrec ClassResult::record() const {
    const DesignValues& values = spectrum.values;
    valrec r;
    r.PGA = hazard.PGA;
    r.Ss = hazard.Ss;
    r.S1 = hazard.S1;
    r.CRs = hazard.CRs;
    r.CR1 = hazard.CR1;
    r.TL = hazard.TL;
    r.FPGA = FPGA;
    r.PGAm = PGAm();
    r.Fa = values.Fa;
    r.Fv = values.Fv;
    r.Sms = values.Sms;
    r.Sm1 = values.Sm1;
    r.Sds = values.Sds;
    r.Sd1 = values.Sd1;
    r.T0 = values.T0;
    r.Ts = values.Ts;
    return r;
}

std::optional<Refusal> periodOrderRefusal(int Kelas, const DesignValues& values, double TL) {
    if (!(values.Ts > TL))
        return std::nullopt;
    return Refusal{RefusalCode::TLBelowTs, {TL, values.Ts, static_cast<double>(Kelas)}};
}

void computeRun(const HazardGrid& grid, const RunQuery& query, RunResult& run) {
    run.Tmax = query.Tmax.value_or(0.0);
    run.Bujur = query.lon.value_or(0.0);
    run.Lintang = query.lat.value_or(0.0);
    run.Kelas = query.Kelas;
    run.refusal.reset();
    run.source = HazardSource::Grid;
    run.hazard = {};
    run.FPGA = run.PGAm = 0.0;
    run.classes.clear();
    run.report.clear();

    if (run.Kelas > kClassSE) {
        run.refusal = Refusal{RefusalCode::ClassSF};
        return;
    }
    if (!query.Tmax) {
        run.refusal = Refusal{RefusalCode::TmaxOutOfRange};
        return;
    }
    if (query.entered) {
        // The site's texts only label the results.
        const auto hazard = readEnteredHazard(*query.entered);
        if (!hazard) {
            run.refusal = Refusal{RefusalCode::EnteredOutOfRange};
            return;
        }
        run.source = HazardSource::Entered;
        run.hazard = *hazard;
    } else {
        // A coordinate that is no number is not read as 0: that would give the spectrum of
        // another place. It is told apart from a number outside the grid.
        if (!query.lon || !query.lat) {
            run.refusal = Refusal{RefusalCode::CoordinateNotNumber};
            return;
        }
        const auto hazard = interpolateSite(grid, run.Bujur * 10, run.Lintang * 10, run.Lintang);
        if (!hazard) {
            run.refusal = Refusal{RefusalCode::SiteOutsideGrid};
            return;
        }
        run.hazard = *hazard;
    }
    run.FPGA = fpgaOf(run.Kelas, run.hazard.PGA);
    run.PGAm = run.FPGA * run.hazard.PGA;

    for (int i = kClassSA; i <= kClassSE; ++i) {
        if (run.Kelas != kAllClasses && run.Kelas != i)
            continue;
        ClassResult& result = run.classes.emplace_back();
        result.Kelas = i;
        result.hazard = run.hazard;
        // Every class has its own FPGA and PGAm, also in a run for all classes.
        result.FPGA = fpgaOf(i, run.hazard.PGA);
        if (query.curves)
            computeClassSpectrum(i, run.hazard.Ss, run.hazard.S1, run.hazard.TL, run.Tmax,
                                 result.spectrum);
        else
            result.spectrum.values = computeDesignValues(i, run.hazard.Ss, run.hazard.S1);
        if (auto refusal = periodOrderRefusal(i, result.spectrum.values, run.hazard.TL)) {
            run.classes.clear();
            run.refusal = std::move(refusal);
            return;
        }
        if (query.curves)
            computeMcerSpectrum(result.spectrum.values, run.hazard.TL, run.Tmax, result.mcer);
        if (query.risk)
            result.category = designCategory(*query.risk, result.spectrum.values.Sds,
                                             result.spectrum.values.Sd1, run.hazard.S1);
    }
}

RunResult runCalculation(const HazardGrid& grid, const RunRequest& request) {
    RunQuery query;
    query.Kelas = request.classIndex < 0 ? kAllClasses : request.classIndex;
    query.Tmax = readTmax(request.tmaxText);
    query.entered = request.entered;
    query.lon = readCoordinate(request.lonText);
    query.lat = readCoordinate(request.latText);
    query.risk = request.risk;
    RunResult run;
    computeRun(grid, query, run);
    if (run.ok())
        run.report = buildReport(request, run);
    return run;
}

} // namespace kev
