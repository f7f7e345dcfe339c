#include "results/CalculationRun.h"

#include "data/Routines.h"
#include "results/Report.h"
#include "seismic/SiteClass.h"
#include "seismic/SiteCoefficients.h"

namespace kev {

std::optional<double> readCoordinate(std::string_view text) {
    return tryStof(trimControls(text));
}

std::optional<double> readTmax(std::string_view text) {
    const auto Tmax = tryStof(trimControls(text));
    if (!Tmax || !(*Tmax > 0.0 && *Tmax <= kTmaxHighest))
        return std::nullopt;
    return Tmax;
}

valrec classRecord(const SiteHazard& hazard, int Kelas, const DesignValues& values) {
    valrec r;
    r.PGA = hazard.PGA;
    r.Ss = hazard.Ss;
    r.S1 = hazard.S1;
    r.CRs = hazard.CRs;
    r.CR1 = hazard.CR1;
    r.TL = hazard.TL;
    // Every class record carries its own class's PGAm, also in a run for all classes.
    r.FPGA = computeFPGA(Kelas, hazard.PGA);
    r.PGAm = r.FPGA * hazard.PGA;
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

RunResult runCalculation(const HazardGrid& grid, const RunRequest& request) {
    RunResult run;
    const auto Tmax = readTmax(request.tmaxText);
    const auto Bujur = readCoordinate(request.lonText);
    const auto Lintang = readCoordinate(request.latText);
    run.Tmax = Tmax.value_or(0.0);
    run.Bujur = Bujur.value_or(0.0);
    run.Lintang = Lintang.value_or(0.0);
    run.Kelas = request.classIndex < 0 ? kAllClasses : request.classIndex;

    if (run.Kelas > kClassSE) {
        run.refusal = kClassSFMessage;
        return run;
    }
    if (!Tmax) {
        run.refusal = kTmaxMessage;
        return run;
    }
    // A coordinate that is no number is not read as 0: that would give the spectrum of another
    // place. It is told apart from a number outside the grid.
    if (!Bujur || !Lintang) {
        run.refusal = kCoordinateFormatMessage;
        return run;
    }
    const auto hazard = interpolateSite(grid, run.Bujur * 10, run.Lintang * 10, run.Lintang);
    if (!hazard) {
        run.refusal = kOutOfRangeMessage;
        return run;
    }
    run.hazard = *hazard;
    run.FPGA = computeFPGA(run.Kelas, run.hazard.PGA);
    run.PGAm = run.FPGA * run.hazard.PGA;

    for (int i = kClassSA; i <= kClassSE; ++i) {
        if (run.Kelas != kAllClasses && run.Kelas != i)
            continue;
        ClassResult& result = run.classes.emplace_back();
        result.Kelas = i;
        computeClassSpectrum(i, run.hazard.Ss, run.hazard.S1, run.hazard.TL, run.Tmax,
                             result.spectrum);
        result.record = classRecord(run.hazard, i, result.spectrum.values);
        result.record.Tmax = run.Tmax;
    }
    run.report = buildReport(request, run);
    return run;
}

} // namespace kev
