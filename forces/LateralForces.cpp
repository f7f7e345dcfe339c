#include "forces/LateralForces.h"

namespace kev {

LateralForcesRun computeLateralForces(const ForceInput&) {
    LateralForcesRun run;
    run.refusal = ForceRefusal{ForceRefusalCode::NoLevels};
    return run;
}

PeriodCoefficients periodCoefficients(PeriodKind) {
    return {0.0488, 0.75};
}

double upperLimitCoefficient(double) {
    return 1.4;
}

double distributionExponent(double) {
    return 1.0;
}

} // namespace kev
