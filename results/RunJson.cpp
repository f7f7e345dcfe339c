#include "results/RunJson.h"

#include "data/Routines.h"
#include "data/Version.h"
#include "results/ForceJson.h"
#include "results/MotionsJson.h"
#include "results/Report.h"
#include "results/SoilReport.h"
#include "seismic/SiteClass.h"
#include "seismic/SoilLog.h"

#include <nlohmann/json.hpp>

#include <iterator>
#include <utility>

namespace kev {

namespace {

using nlohmann::ordered_json;

ordered_json optionalJson(const std::optional<double>& value) {
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

// Where the layers go when they are written one at a time (writeJson); no text of an output
// holds this control character.
constexpr const char* kLayersInPlace = "\x01layers";

// One layer of a classification as the schema's "layers" hold it.
ordered_json layerToJson(const SoilLayer& l) {
    return {{"top", l.top},
            {"bottom", l.bottom},
            {"vs", optionalJson(l.vs)},
            {"N", optionalJson(l.N)},
            {"su", optionalJson(l.su)},
            {"PI", optionalJson(l.PI)},
            {"w", optionalJson(l.w)},
            {"soil", soilKindName(l.soil)},
            {"special", specialSoilName(l.special)}};
}

// The four averages of a classification, each with the layers it covers and the class it gives.
ordered_json averagesToJson(const SoilClassification& c) {
    const std::pair<const char*, const SoilAverage*> averages[] = {
        {"vs", &c.vs}, {"N", &c.N}, {"Nch", &c.Nch}, {"su", &c.su}};
    const SoilQuantity quantities[] = {SoilQuantity::Vs, SoilQuantity::N, SoilQuantity::N,
                                       SoilQuantity::Su};
    ordered_json byMethod = ordered_json::object();
    for (std::size_t i = 0; i < std::size(averages); ++i) {
        const SoilAverage& average = *averages[i].second;
        // The layers as ranges [first, last]: a long log's averages stay short.
        ordered_json layers = ordered_json::array();
        for (const LayerRange& range : average.layers.ranges)
            layers.push_back({range.first, range.last});
        ordered_json entry = {{"value", optionalJson(average.value)},
                              {"layers", std::move(layers)},
                              {"class", average.value
                                            ? ordered_json(averageClassText(average, quantities[i]))
                                            : ordered_json(nullptr)},
                              {"onSharedBound", average.onSharedBound}};
        if (!average.missing.empty())
            entry["missing"] = average.missing;
        if (!average.leftOut.empty())
            entry["leftOut"] = average.leftOut;
        byMethod[averages[i].first] = std::move(entry);
    }
    return byMethod;
}

// The classification of a soil log; the schema's "soilClassification". With `layersInPlace`
// its layers are only marked, for writeJson to write one at a time: a long log's would take
// many times its own room as JSON values.
ordered_json soilToJson(const SoilClassSource& soil, bool layersInPlace) {
    const SoilClassification& c = soil.classification;
    ordered_json json;
    json["log"] = blankControls(soil.logName);
    json["class"] = soilClassCode(c);
    json["governing"] = c.governing;
    json["undecided"] = c.undecided;
    json["vs"] = optionalJson(c.vs.value);
    json["N"] = optionalJson(c.N.value);
    json["Nch"] = optionalJson(c.Nch.value);
    json["su"] = optionalJson(c.su.value);
    json["averages"] = averagesToJson(c);
    json["rules"] = c.rules;
    json["notes"] = c.notes;
    json["extendedFrom"] = optionalJson(c.extendedFrom);
    if (layersInPlace) {
        json["layers"] = kLayersInPlace;
    } else {
        ordered_json layers = ordered_json::array();
        for (const SoilLayer& layer : c.layers)
            layers.push_back(layerToJson(layer));
        json["layers"] = std::move(layers);
    }
    return json;
}

// The output for a soil log without a site: the program and the standard, then the
// classification; the schema's "soilOnly".
ordered_json soilOnlyToJson(const SoilClassSource& soil, bool layersInPlace) {
    ordered_json json;
    json["version"] = kVersion;
    json["standard"] = kStandardName;
    ordered_json classification = soilToJson(soil, layersInPlace);
    for (auto& [name, value] : classification.items())
        json[name] = std::move(value);
    return json;
}

// The sampled points of a curve as [T, Sa] pairs.
ordered_json curveToJson(const ClassSpectrum& spectrum) {
    ordered_json curve = ordered_json::array();
    for (const SpectrumPoint& point : spectrum.curve.points())
        curve.push_back({point.T, point.Sa});
    return curve;
}

// One class of the run: its design values, both curves, and its design category when the run
// has a risk category.
ordered_json classToJson(const ClassResult& result) {
    const valrec r = result.record();
    ordered_json entry = {
        {"class", siteClass(result.Kelas).code},
        {"name", siteClass(result.Kelas).item},
        {"FPGA", r.FPGA},
        {"PGAm", r.PGAm},
        {"Fa", r.Fa},
        {"Fv", r.Fv},
        {"Sms", r.Sms},
        {"Sm1", r.Sm1},
        {"Sds", r.Sds},
        {"Sd1", r.Sd1},
        {"T0", r.T0},
        {"Ts", r.Ts},
        {"Samax", result.spectrum.Samax},
        {"curve", curveToJson(result.spectrum)},
        {"mcer", {{"Samax", result.mcer.Samax}, {"curve", curveToJson(result.mcer)}}},
    };
    if (const auto& category = result.category)
        entry["category"] = {{"Ie", category->Ie},
                             {"KDS_SDS", std::string(1, category->fromSds)},
                             {"KDS_SD1", std::string(1, category->fromSd1)},
                             {"KDS", std::string(1, category->governing)}};
    return entry;
}

// Every value of the run; the schema's run object.
ordered_json runToJson(const SiteRequest& request, const RunResult& run, bool layersInPlace) {
    ordered_json json;
    json["version"] = kVersion;
    json["standard"] = kStandardName;
    json["data"] = runSourceName(request);
    if (runNeedsNotice(request))
        json["notice"] = runNotice(request);
    if (!request.entered)
        json["grid"] = {{"name", request.grid.name},
                        {"digest", shortDigest(request.grid)},
                        {"demonstration", request.grid.demonstration}};
    // Entered values may come without a site, or with any text as its label.
    const auto coordinate = [](const std::string& text) {
        return optionalJson(readCoordinate(text));
    };
    json["site"] = {{"lon", coordinate(request.lonText)},
                    {"lat", coordinate(request.latText)},
                    {"place", blankControls(request.placeText)}};
    json["Tmax"] = run.Tmax;
    json["class"] =
        run.Kelas == kAllClasses ? std::string("all") : std::string(siteClass(run.Kelas).code);
    const SiteHazard& h = run.hazard;
    json["hazard"] = {{"PGA", h.PGA}, {"Ss", h.Ss},   {"S1", h.S1},
                      {"CRs", h.CRs}, {"CR1", h.CR1}, {"TL", h.TL}};
    json["FPGA"] = run.FPGA;
    json["PGAm"] = run.PGAm;
    if (request.risk)
        json["risk"] = riskCategoryName(*request.risk);
    ordered_json classes = ordered_json::array();
    for (const ClassResult& result : run.classes)
        classes.push_back(classToJson(result));
    json["classes"] = std::move(classes);
    if (request.soil)
        json["soil"] = soilToJson(*request.soil, layersInPlace);
    if (run.forces && run.forces->forces && request.building)
        json["forces"] = forcesToJson(*run.forces->forces, request.building->name,
                                      request.building->taFromStories);
    if (run.motions && run.motions->ok())
        json["motions"] = motionsToJson(*run.motions);
    return json;
}

std::string jsonText(const ordered_json& json) {
    return json.dump(2, ' ', false, ordered_json::error_handler_t::replace) + '\n';
}

// Hands `json` to `sink` as jsonText writes it, with `layers` written one at a time in the
// place soilToJson marked for them: the pieces make the text of the whole value.
bool writeJson(const ordered_json& json, const std::vector<SoilLayer>* layers,
               const JsonSink& sink) {
    const std::string text = jsonText(json);
    const std::string mark = jsonText(ordered_json(kLayersInPlace));
    const std::size_t at = layers ? text.find(mark.substr(0, mark.size() - 1)) : std::string::npos;
    if (at == std::string::npos)
        return sink(text);
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    const std::size_t indent = text.find_first_not_of(' ', lineStart) - lineStart;
    const std::string inner = "\n" + std::string(indent + 2, ' ');
    if (!sink(text.substr(0, at) + "["))
        return false;
    for (std::size_t i = 0; i < layers->size(); ++i) {
        std::string layer = inner + jsonText(layerToJson((*layers)[i]));
        layer.pop_back(); // its line end
        for (std::size_t end = layer.find('\n', 1); end != std::string::npos;
             end = layer.find('\n', end + 1))
            layer.insert(end + 1, indent + 2, ' ');
        if (!sink(layer + (i + 1 < layers->size() ? "," : "")))
            return false;
    }
    return sink("\n" + std::string(indent, ' ') + "]" + text.substr(at + mark.size() - 1));
}

} // namespace

std::string runJsonText(const SiteRequest& request, const RunResult& run) {
    return jsonText(runToJson(request, run, false));
}

std::string soilOnlyJsonText(const SoilClassSource& soil) {
    return jsonText(soilOnlyToJson(soil, false));
}

bool writeRunJson(const SiteRequest& request, const RunResult& run, const JsonSink& sink) {
    return writeJson(runToJson(request, run, true),
                     request.soil ? &request.soil->classification.layers : nullptr, sink);
}

bool writeSoilOnlyJson(const SoilClassSource& soil, const JsonSink& sink) {
    return writeJson(soilOnlyToJson(soil, true), &soil.classification.layers, sink);
}

} // namespace kev
