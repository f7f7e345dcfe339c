/*
 * Builds the JSON object of a motions run from its request, grid, scaling results and optional
 * matching. motionsToJson writes the suite's own values and calls recordJson for each record,
 * which adds that record's matching when there is one; matchingJson adds what concerns the matched
 * suite as a whole. Because ordered_json keeps keys in the order of insertion, the order of the
 * statements is the order of the output. Curves go out as arrays of two-number arrays, and absent
 * optional values of the request as null.
 */
#include "results/MotionsJson.h"

#include "seismic/SiteClass.h"

#include <string>

namespace kev {

namespace {

using nlohmann::ordered_json;

// A curve at the grid's periods as [T, Sa] pairs.
ordered_json pairsJson(const ScalingGrid& grid, const std::vector<double>& sa) {
    // Made an array explicitly, so that a curve without points is written as [] and not as null,
    // which a default-constructed value would give.
    ordered_json pairs = ordered_json::array();
    for (const SpectrumPoint& point : motionCurve(grid, sa))
        pairs.push_back({point.T, point.Sa});
    return pairs;
}

// Matched curves over the range.
ordered_json rangePairs(const SuiteMatch& match, const std::vector<double>& sa) {
    ordered_json pairs = ordered_json::array();
    // Periods and values are matched by index, and the shorter list sets the end, so a curve that
    // was not filled gives an empty array instead of a read past its end.
    for (std::size_t k = 0; k < match.periods.size() && k < sa.size(); ++k)
        pairs.push_back({match.periods[k], sa[k]});
    return pairs;
}

// A braced list whose elements are all pairs beginning with a string becomes a JSON object in this
// library; an element of another shape would turn the whole into an array. One function serves
// both before and after, so the two carry the same keys.
ordered_json measuresJson(const MotionMeasures& m) {
    return {{"pga", m.pga},
            {"pgv", m.pgv},
            {"pgd", m.pgd},
            {"ariasIntensity", m.ariasIntensity},
            {"d5_95", m.significantDuration},
            {"time5", m.time5},
            {"time95", m.time95},
            {"finalVelocity", m.finalVelocity},
            {"finalDisplacement", m.finalDisplacement}};
}

// The texts are part of the output format. Refused leaves the switch and takes the final return,
// as would an enumerator added without a case of its own.
const char* statusName(MatchStatus status) {
    switch (status) {
    case MatchStatus::Matched:
        return "matched";
    case MatchStatus::NotMatched:
        return "not-matched";
    case MatchStatus::Cancelled:
        return "cancelled";
    case MatchStatus::Refused:
        break;
    }
    return "refused";
}

// A record's matching: its matched spectrum (RotD100 of a pair) before the suite's common
// factor, the outcome, the largest misfit with its sign and the periods left outside, and each
// component's measures before and after.
ordered_json matchedJson(const SuiteMatch& match, const MatchResult& r) {
    ordered_json json;
    // The key tells the reader which kind of spectrum follows, so only one of the two names is
    // present for a record.
    json[r.pair ? "rotd100" : "spectrum"] = rangePairs(match, r.matched);
    json["status"] = statusName(r.status);
    json["scaledFirst"] = r.scale;
    json["iterations"] = r.iterations;
    json["maxMisfit"] = r.maxMisfit;
    json["maxMisfitPeriod"] = r.maxMisfitPeriod;
    ordered_json outside = ordered_json::array();
    // Each entry is [period, misfit]; a record with nothing outside keeps the empty array made
    // above.
    for (const PeriodMisfit& m : r.outside)
        outside.push_back({m.period, m.misfit});
    json["outside"] = std::move(outside);
    ordered_json components = ordered_json::array();
    for (const MatchedComponent& c : r.components) {
        ordered_json component = {{"before", measuresJson(c.before)},
                                  {"after", measuresJson(c.after)},
                                  {"durationChange", c.durationChange},
                                  {"durationChanged", c.durationChanged},
                                  {"correctedWhileMatched", c.matchBaseline}};
        // The key is present either way: null says that no baseline was applied to the input, an
        // object gives the order and what was removed.
        if (c.inputBaseline.applied)
            component["baseline"] = {
                {"order", c.inputBaseline.order},
                {"largestRemoved", c.inputBaseline.largestRemoved},
                {"finalVelocityBefore", c.inputBaseline.finalVelocityBefore},
                {"finalDisplacementBefore", c.inputBaseline.finalDisplacementBefore}};
        else
            component["baseline"] = nullptr;
        components.push_back(std::move(component));
    }
    json["components"] = std::move(components);
    return json;
}

// The match is dereferenced unchecked, so call this only when motions.match is set, as
// motionsToJson does. The tolerance is written as the request holds it, which after
// readMotionTexts is a fraction: 0.05 for an entered 5.
ordered_json matchingJson(const MotionsRun& motions) {
    const SuiteMatch& match = *motions.match;
    return {{"method", kMatchingMethod},
            {"reference", kMatchingReference},
            {"tolerance", motions.request.matchTolerance},
            {"iterationLimit", motions.request.matchIterations},
            {"clause", kMatchingClause},
            {"meanShare", kMatchedMeanShare},
            {"mean", rangePairs(match, match.mean)},
            {"minRatio", match.minRatio},
            {"minRatioPeriod", match.minRatioPeriod},
            {"commonFactor", match.commonFactor},
            {"margin", match.margin},
            {"matchedRecords", match.matchedCount}};
}

// The index i must be valid in both the result's records and the scaling's records, which run in
// parallel; the loop in motionsToJson ensures it. The match's list is checked here, as it may be
// shorter.
ordered_json recordJson(const MotionsRun& motions, std::size_t i) {
    const RecordResult& record = motions.result.records[i];
    const ScaledRecord& scaled = motions.result.scaling.records[i];
    // A null pointer stands for a factor held by neither limit. It is turned into a JSON null
    // explicitly below, because building a JSON string from a null character pointer is not
    // allowed.
    const char* limit = scaled.limit == FactorLimit::Min   ? "scale_min"
                        : scaled.limit == FactorLimit::Max ? "scale_max"
                                                           : nullptr;
    ordered_json json = {
        {"id", record.id},
        {"files", record.files},
        {"dt", record.dt},
        {"npts", record.npts},
        {"pga", record.pga},
        {"scale", scaled.factor},
        {"ownScale", scaled.ownFactor},
        {"limit", limit ? ordered_json(limit) : ordered_json(nullptr)},
        {"aboveLimit", scaled.aboveLimit},
        {"scaledPga", scaled.scaledPga},
    };
    // An empty rotd100 marks a record of a single component, which has one spectrum; otherwise
    // both rotated spectra are written and the key "spectrum" is left out.
    if (record.rotd100.empty()) {
        json["spectrum"] = pairsJson(motions.grid, record.spectrum);
    } else {
        json["rotd100"] = pairsJson(motions.grid, record.rotd100);
        json["rotd50"] = pairsJson(motions.grid, record.rotd50);
    }
    if (motions.match && i < motions.match->records.size())
        json["matched"] = matchedJson(*motions.match, motions.match->records[i]);
    return json;
}

} // namespace

ordered_json motionsToJson(const MotionsRun& motions) {
    const MotionRequest& request = motions.request;
    const ScalingGrid& grid = motions.grid;
    const SuiteScaling& scaling = motions.result.scaling;
    ordered_json json;
    json["suite"] = request.suite;
    // The kind comes from the run's own field, not from whether a match is present; that presence
    // decides on the "matching" object further down.
    json["kind"] = motions.kind == RecordCurveKind::Matched ? "matched" : "scaled";
    json["class"] = std::string(siteClass(motions.Kelas).code);
    json["damping"] = request.damping;
    json["period"] = request.period ? ordered_json(*request.period) : ordered_json(nullptr);
    // Two numbers in braces become an array, here [lower, upper], since the first is not a string.
    json["range"] = {grid.range.lower, grid.range.upper};
    json["TmaxAsked"] =
        request.tmaxAsked ? ordered_json(*request.tmaxAsked) : ordered_json(nullptr);
    json["target"] = pairsJson(grid, grid.target);
    ordered_json records = ordered_json::array();
    // Stops at the shorter of the two lists because recordJson reads both at i without a check.
    for (std::size_t i = 0;
         i < motions.result.records.size() && i < motions.result.scaling.records.size(); ++i)
        records.push_back(recordJson(motions, i));
    json["records"] = std::move(records);
    json["mean"] = pairsJson(grid, scaling.mean);
    // This factor and the ratios after it belong to the scaling. Those of the matching have the
    // same names but stand inside "matching".
    json["commonFactor"] = scaling.commonFactor;
    json["minRatio"] = scaling.minRatio;
    json["minRatioPeriod"] = scaling.minRatioPeriod;
    json["pairs"] = motions.pairs();
    json["fewerThanWanted"] = scaling.fewerThanWanted;
    // Without a match the key is missing altogether, unlike the period, which is written as null.
    if (motions.match)
        json["matching"] = matchingJson(motions);
    json["clauses"] = {{"adopting", kAdoptingClause},
                       {"target", kTargetClause},
                       {"suiteSize", kSuiteSizeClause},
                       {"periodRange", kPeriodRangeClause},
                       {"amplitude", kAmplitudeClause}};
    return json;
}

} // namespace kev
