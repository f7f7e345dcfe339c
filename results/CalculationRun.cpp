/*
 * Turns a read request into a run's results. A request refused at reading goes straight to a
 * refused run; otherwise the hazard values are typed in or interpolated from the grid, and each
 * chosen class derives its design values, curves and category from them. Building forces, the text
 * report and ground-motion scaling then build on those class results, in that order. The caller's
 * RunResult carries all of it, and a refusal set along the way stops the later steps.
 */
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

// A missing PGA stays not-a-number here, so the products made from it are not-a-number too, rather
// than a plausible figure.
double fpgaOf(int Kelas, double PGA) {
    return std::isnan(PGA) ? kNoValue : computeFPGA(Kelas, PGA);
}

// The entered values as the site's hazard values: CRs and CR1, and PGA when it was left empty,
// are not-a-number.
SiteHazard enteredHazard(const EnteredValues& entered) {
    return SiteHazard{
        entered.PGA.value_or(kNoValue), entered.Ss, entered.S1, kNoValue, kNoValue, entered.TL};
}

// Resets what an earlier site left in a reused `run`; clearing the vectors keeps their capacity
// for the next one.
void startRun(const SiteRequest& request, RunResult& run) {
    run.Tmax = request.Tmax;
    run.Bujur = request.lon;
    run.Lintang = request.lat;
    run.Kelas = request.Kelas;
    run.refusal.reset();
    run.source = HazardSource::Grid;
    run.hazard = {};
    run.FPGA = run.PGAm = 0.0;
    run.classes.clear();
    run.report.clear();
    run.forces.reset();
    run.motions.reset();
}

} // namespace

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
    // Ts equal to TL passes: with TL 0.5, a Ts of 0.5 is accepted and 0.6 refused.
    if (!(values.Ts > TL))
        return std::nullopt;
    return Refusal{RefusalCode::TLBelowTs, {TL, values.Ts, static_cast<double>(Kelas)}};
}

void refuseRun(const SiteRead& read, RunResult& run) {
    // Must come first, since startRun clears the refusal.
    startRun(read.request, run);
    run.refusal = read.refusal;
}

void computeRun(const HazardGrid& grid, const SiteRequest& request, RunResult& run,
                RunCurves curves) {
    startRun(request, run);
    if (request.enteredValues) {
        // The site's texts only label the results.
        run.source = HazardSource::Entered;
        run.hazard = enteredHazard(*request.enteredValues);
    } else {
        // The grid position is passed as ten times the degrees, so longitude 106.8 goes in as
        // 1068; the last argument is the latitude in plain degrees.
        const auto hazard = interpolateSite(grid, run.Bujur * 10, run.Lintang * 10, run.Lintang);
        if (!hazard) {
            run.refusal = Refusal{RefusalCode::SiteOutsideGrid};
            return;
        }
        run.hazard = *hazard;
    }
    run.FPGA = fpgaOf(run.Kelas, run.hazard.PGA);
    run.PGAm = run.FPGA * run.hazard.PGA;

    // Ascending order puts SA first. A single chosen class leaves one result, kAllClasses five.
    for (int i = kClassSA; i <= kClassSE; ++i) {
        if (run.Kelas != kAllClasses && run.Kelas != i)
            continue;
        ClassResult& result = run.classes.emplace_back();
        result.Kelas = i;
        result.hazard = run.hazard;
        // Every class has its own FPGA and PGAm, also in a run for all classes.
        result.FPGA = fpgaOf(i, run.hazard.PGA);
        if (curves == RunCurves::Sampled)
            computeClassSpectrum(i, run.hazard.Ss, run.hazard.S1, run.hazard.TL, run.Tmax,
                                 result.spectrum);
        else
            result.spectrum.values = computeDesignValues(i, run.hazard.Ss, run.hazard.S1);
        // One refused class refuses the whole run, so results already gathered for earlier classes
        // are dropped too.
        if (auto refusal = periodOrderRefusal(i, result.spectrum.values, run.hazard.TL)) {
            run.classes.clear();
            run.refusal = std::move(refusal);
            return;
        }
        if (curves == RunCurves::Sampled)
            computeMcerSpectrum(result.spectrum.values, run.hazard.TL, run.Tmax, result.mcer);
        if (request.risk)
            result.category = designCategory(*request.risk, result.spectrum.values.Sds,
                                             result.spectrum.values.Sd1, run.hazard.S1);
    }
    // Forces need exactly one class; otherwise runForces gets null and the class count.
    if (request.forces)
        run.forces = runForces(*request.forces, run.classes.size() == 1 ? &run.classes[0] : nullptr,
                               static_cast<int>(run.classes.size()));
}

RunResult runCalculation(const HazardGrid& grid, const SiteRead& read) {
    RunResult run;
    if (!read.ok()) {
        refuseRun(read, run);
        return run;
    }
    computeRun(grid, read.request, run);
    if (run.ok())
        run.report = buildReport(read.request, run);
    // Scaling reads the sampled MCER curve, which is there because computeRun was called with its
    // default, RunCurves::Sampled.
    if (run.ok() && read.request.motionRequest && run.classes.size() == 1)
        run.motions = runMotions(*read.request.motionRequest, run.classes.front().Kelas,
                                 run.classes.front().mcer.curve.points());
    return run;
}

} // namespace kev
