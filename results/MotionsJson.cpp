#include "results/MotionsJson.h"

#include "seismic/SiteClass.h"

#include <string>

namespace kev {

namespace {

using nlohmann::ordered_json;

// A curve at the grid's periods as [T, Sa] pairs.
ordered_json pairsJson(const ScalingGrid& grid, const std::vector<double>& sa) {
    ordered_json pairs = ordered_json::array();
    for (const SpectrumPoint& point : motionCurve(grid, sa))
        pairs.push_back({point.T, point.Sa});
    return pairs;
}

ordered_json recordJson(const MotionsRun& motions, std::size_t i) {
    const RecordResult& record = motions.result.records[i];
    const ScaledRecord& scaled = motions.result.scaling.records[i];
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
    if (record.rotd100.empty()) {
        json["spectrum"] = pairsJson(motions.grid, record.spectrum);
    } else {
        json["rotd100"] = pairsJson(motions.grid, record.rotd100);
        json["rotd50"] = pairsJson(motions.grid, record.rotd50);
    }
    return json;
}

} // namespace

ordered_json motionsToJson(const MotionsRun& motions) {
    const MotionRequest& request = motions.request;
    const ScalingGrid& grid = motions.grid;
    const SuiteScaling& scaling = motions.result.scaling;
    ordered_json json;
    json["suite"] = request.suite;
    json["kind"] = motions.kind == RecordCurveKind::Matched ? "matched" : "scaled";
    json["class"] = std::string(siteClass(motions.Kelas).code);
    json["damping"] = request.damping;
    json["period"] = request.period ? ordered_json(*request.period) : ordered_json(nullptr);
    json["range"] = {grid.range.lower, grid.range.upper};
    json["TmaxAsked"] =
        request.tmaxAsked ? ordered_json(*request.tmaxAsked) : ordered_json(nullptr);
    json["target"] = pairsJson(grid, grid.target);
    ordered_json records = ordered_json::array();
    for (std::size_t i = 0;
         i < motions.result.records.size() && i < motions.result.scaling.records.size(); ++i)
        records.push_back(recordJson(motions, i));
    json["records"] = std::move(records);
    json["mean"] = pairsJson(grid, scaling.mean);
    json["commonFactor"] = scaling.commonFactor;
    json["minRatio"] = scaling.minRatio;
    json["minRatioPeriod"] = scaling.minRatioPeriod;
    json["pairs"] = motions.pairs();
    json["fewerThanWanted"] = scaling.fewerThanWanted;
    json["clauses"] = {{"adopting", kAdoptingClause},
                       {"target", kTargetClause},
                       {"suiteSize", kSuiteSizeClause},
                       {"periodRange", kPeriodRangeClause},
                       {"amplitude", kAmplitudeClause}};
    return json;
}

} // namespace kev
