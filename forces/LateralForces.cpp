#include "forces/LateralForces.h"

#include "data/Format.h"

#include <algorithm>
#include <cmath>

namespace kev {

namespace {

bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}

// Story heights are compared to the millimetre, so that levels at 3.2 m and 6.2 m are a story of
// 3 m although the difference of their doubles lies a rounding step below.
long long millimetres(double metres) {
    return static_cast<long long>(std::nearbyint(metres * 1000.0));
}

// Why Ta may not be 0.1 N for this system and building (section 7.8.2.1): only a structure of at
// most 12 stories whose seismic force-resisting system is entirely of steel or concrete moment
// frames, with stories of 3 m or more. ASCE 7-16 asks for an average story height of 10 ft; the
// SNI asks it of every story, and so does this.
std::optional<StoryRuleBar> storyRuleBar(const StructuralSystem& system, const Building& building) {
    if (!system.momentFrame())
        return StoryRuleBar::NotMomentFrame;
    if (building.levels.size() > 12)
        return StoryRuleBar::OverTwelve;
    double below = 0.0;
    for (const Level& level : building.levels) {
        if (millimetres(level.elevation) - millimetres(below) < 3000)
            return StoryRuleBar::StoryBelow3m;
        below = level.elevation;
    }
    return std::nullopt;
}

std::optional<ForceRefusal> directionRefusal(const DirectionInput& input, Direction direction) {
    if (!findSystem(input.systemCode))
        return ForceRefusal{ForceRefusalCode::UnknownSystem, direction, {}, input.systemCode};
    if (input.analysisPeriod && !positive(*input.analysisPeriod))
        return ForceRefusal{
            ForceRefusalCode::PeriodInvalid, direction, {*input.analysisPeriod}, {}};
    if (input.rsaShear && !positive(*input.rsaShear))
        return ForceRefusal{ForceRefusalCode::RsaShearInvalid, direction, {*input.rsaShear}, {}};
    return std::nullopt;
}

std::optional<ForceRefusal> inputRefusal(const ForceInput& input) {
    const double Ie = input.category.Ie;
    if (!positive(input.Sds) || !positive(input.Sd1) || !std::isfinite(input.S1) ||
        input.S1 < 0.0 || !positive(input.TL) || !positive(Ie))
        return ForceRefusal{ForceRefusalCode::DesignValuesInvalid,
                            Direction::X,
                            {input.Sds, input.Sd1, input.S1, input.TL, Ie},
                            {}};
    const auto& levels = input.building.levels;
    if (levels.empty())
        return ForceRefusal{ForceRefusalCode::NoLevels, Direction::X, {}, {}};
    double below = 0.0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        if (!std::isfinite(level.elevation) || !(level.elevation > below) ||
            !positive(level.weight))
            return ForceRefusal{ForceRefusalCode::LevelInvalid,
                                Direction::X,
                                {static_cast<double>(i + 1), level.elevation, level.weight, below},
                                {}};
        below = level.elevation;
    }
    if (auto refusal = directionRefusal(input.x, Direction::X))
        return refusal;
    return directionRefusal(input.y, Direction::Y);
}

// Section 7.8.1.1: Cs between its upper bounds and its floors, and the bound that gives it.
void responseCoefficient(const ForceInput& input, DirectionForces& out) {
    const double Ie = input.category.Ie;
    const double RIe = out.system.R / Ie;
    out.CsSds = input.Sds / RIe;
    const bool longPeriod = out.T > input.TL;
    out.CsCap =
        longPeriod ? input.Sd1 * input.TL / (out.T * out.T * RIe) : input.Sd1 / (out.T * RIe);
    out.CsMinimum = std::max(0.044 * input.Sds * Ie, 0.01);
    // S1 is compared as the report shows it, as the design category reads its bounds: an S1
    // printed as 0.600000 has the floor.
    if (valueAsShown(input.S1, kDesignValueDecimals) >= kNearFaultFloorS1)
        out.CsNearFault = 0.5 * input.S1 / RIe;

    out.Cs = out.CsSds;
    out.csGoverning = CsGoverning::Sds;
    if (out.CsCap < out.Cs) {
        out.Cs = out.CsCap;
        out.csGoverning = longPeriod ? CsGoverning::LongCap : CsGoverning::PeriodCap;
    }
    const double minimum = 0.044 * input.Sds * Ie;
    if (out.Cs < minimum) {
        out.Cs = minimum;
        out.csGoverning = CsGoverning::Minimum;
    }
    if (out.Cs < 0.01) {
        out.Cs = 0.01;
        out.csGoverning = CsGoverning::Absolute;
    }
    if (out.CsNearFault && out.Cs < *out.CsNearFault) {
        out.Cs = *out.CsNearFault;
        out.csGoverning = CsGoverning::NearFault;
    }
}

// Sections 7.8.3 and 7.8.4: the base shear over the height, the story shears and the moments.
void distribute(const Building& building, DirectionForces& out) {
    out.k = distributionExponent(out.T);
    double sum = 0.0;
    for (const Level& level : building.levels)
        sum += level.weight * std::pow(level.elevation, out.k);
    out.levels.clear();
    for (const Level& level : building.levels) {
        LevelForces forces;
        forces.name = level.name;
        forces.elevation = level.elevation;
        forces.weight = level.weight;
        forces.Cvx = level.weight * std::pow(level.elevation, out.k) / sum;
        forces.Fx = forces.Cvx * out.V;
        out.levels.push_back(forces);
    }
    // From the top down: the shear below a level is the sum of the forces at it and above, and
    // the moment at a level that of the forces above it about it.
    double shear = 0.0;
    double moment = 0.0;
    for (std::size_t i = out.levels.size(); i-- > 0;) {
        LevelForces& level = out.levels[i];
        if (i + 1 < out.levels.size())
            moment += shear * (out.levels[i + 1].elevation - level.elevation);
        level.Mx = moment;
        shear += level.Fx;
        level.Vx = shear;
    }
    out.baseMoment = moment + shear * out.levels.front().elevation;
}

DirectionForces directionForces(const ForceInput& input, const DirectionInput& direction) {
    const Building& building = input.building;
    const double hn = building.height();
    DirectionForces out;
    out.system = *findSystem(direction.systemCode);
    out.permission = systemPermitted(out.system, input.category.governing, hn);

    const PeriodCoefficients coefficients = periodCoefficients(out.system.periodKind);
    out.Ct = coefficients.Ct;
    out.x = coefficients.x;
    out.TaHeight = out.Ct * std::pow(hn, out.x);
    out.Ta = out.TaHeight;
    if (input.taFromStories) {
        out.storyBar = storyRuleBar(out.system, building);
        if (!out.storyBar) {
            out.TaFromStories = true;
            out.Ta = 0.1 * static_cast<double>(building.levels.size());
        }
    }
    out.Cu = upperLimitCoefficient(input.Sd1);
    out.analysisPeriod = direction.analysisPeriod;
    out.T = out.Ta;
    out.periodSource = PeriodSource::Approximate;
    if (direction.analysisPeriod) {
        const double cap = out.Cu * out.Ta;
        out.periodSource =
            *direction.analysisPeriod > cap ? PeriodSource::CappedAnalysis : PeriodSource::Analysis;
        out.T = std::min(*direction.analysisPeriod, cap);
    }

    responseCoefficient(input, out);
    double W = 0.0;
    for (const Level& level : building.levels)
        W += level.weight;
    out.V = out.Cs * W;
    distribute(building, out);

    // Section 7.9.1.4.1: a modal base shear below V is scaled up to 100 % of V.
    out.rsaShear = direction.rsaShear;
    if (direction.rsaShear)
        out.rsaScale = *direction.rsaShear < out.V ? out.V / *direction.rsaShear : 1.0;
    return out;
}

} // namespace

LateralForcesRun computeLateralForces(const ForceInput& input) {
    LateralForcesRun run;
    run.refusal = inputRefusal(input);
    if (run.refusal)
        return run;
    LateralForces& forces = run.forces;
    const Building& building = input.building;
    forces.hn = building.height();
    forces.stories = static_cast<int>(building.levels.size());
    for (const Level& level : building.levels)
        forces.W += level.weight;
    forces.Ie = input.category.Ie;
    forces.category = input.category.governing;
    forces.EvCoefficient = 0.2 * input.Sds;
    forces.x = directionForces(input, input.x);
    forces.y = directionForces(input, input.y);

    ElfCondition& elf = forces.elf;
    elf.category = forces.category;
    elf.always = forces.category <= 'C';
    elf.lowRiskTwoStories =
        (input.category.risk == RiskCategory::I || input.category.risk == RiskCategory::II) &&
        forces.stories <= 2;
    elf.Ts = input.Sd1 / input.Sds;
    elf.periodLimit = 3.5 * elf.Ts;
    elf.TX = forces.x.T;
    elf.TY = forces.y.T;
    elf.belowLimitX = elf.TX < elf.periodLimit;
    elf.belowLimitY = elf.TY < elf.periodLimit;
    return run;
}

PeriodCoefficients periodCoefficients(PeriodKind kind) {
    switch (kind) {
    case PeriodKind::SteelMomentFrame:
        return {0.0724, 0.8};
    case PeriodKind::ConcreteMomentFrame:
        return {0.0466, 0.9};
    case PeriodKind::SteelBracedEccentric:
        return {0.0731, 0.75};
    case PeriodKind::Other:
        break;
    }
    return {0.0488, 0.75};
}

double upperLimitCoefficient(double Sd1) {
    // Table 17 gives Cu at SD1 of 0.4 or more (1.4), 0.3 (1.4), 0.2 (1.5), 0.15 (1.6) and 0.1 or
    // less (1.7). Between two rows Cu is taken on the straight line between them, the usual
    // reading of such a table, so that it changes with SD1 without a step.
    constexpr struct {
        double Sd1;
        double Cu;
    } kRows[] = {{0.1, 1.7}, {0.15, 1.6}, {0.2, 1.5}, {0.3, 1.4}, {0.4, 1.4}};
    if (!(Sd1 > kRows[0].Sd1))
        return kRows[0].Cu;
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (Sd1 <= kRows[i].Sd1) {
            const auto& low = kRows[i - 1];
            const auto& high = kRows[i];
            return low.Cu + (high.Cu - low.Cu) * (Sd1 - low.Sd1) / (high.Sd1 - low.Sd1);
        }
    return 1.4;
}

double distributionExponent(double T) {
    // k = 1 for T of 0.5 s or less, 2 for 2.5 s or more, and on the straight line between.
    if (T <= 0.5)
        return 1.0;
    if (T >= 2.5)
        return 2.0;
    return 1.0 + (T - 0.5) / 2.0;
}

} // namespace kev
