/*
 * Writes the finished results of a lateral force calculation into an ordered JSON object, the
 * building's values first and then X and Y through the same directionToJson. The values are copied
 * as they stand, unrounded, and keys appear in the order they are assigned. Texts that depend on a
 * language are either given in both or fixed to one, so the output is the same whatever language a
 * report uses.
 */
#include "results/ForceJson.h"

#include "data/Routines.h"
#include "results/ForceReport.h"

namespace kev {

namespace {

using nlohmann::ordered_json;

// A height limit: "TB" (no limit), "TI" (not permitted) or metres.
ordered_json limitToJson(const HeightLimit& limit) {
    // Metres go out as a JSON number and the other kinds as a string, so a reader has to test the
    // type first.
    if (limit.kind == HeightLimitKind::Metres)
        return limit.metres;
    return heightLimitText(limit, Language::Indonesian);
}

const char* periodSourceCode(PeriodSource source) {
    switch (source) {
    case PeriodSource::Approximate:
        return "Ta";
    case PeriodSource::Analysis:
        return "analysis";
    case PeriodSource::CappedAnalysis:
        return "CuTa";
    }
    // Reached only by a value that has no case above.
    return "";
}

ordered_json directionToJson(const DirectionForces& d, char category) {
    ordered_json limits = ordered_json::object();
    for (const char c : kLimitCategories)
        limits[std::string(1, c)] = limitToJson(d.system.limit(c));
    ordered_json json;
    json["system"] = {{"code", d.system.code},
                      {"nameId", d.system.nameId},
                      {"nameEn", d.system.nameEn},
                      {"R", d.system.R},
                      {"Omega0", d.system.Omega0},
                      {"Cd", d.system.Cd},
                      {"limits", std::move(limits)},
                      {"category", std::string(1, category)},
                      {"limit", limitToJson(d.permission.limit)},
                      {"permitted", d.permission.permitted}};
    json["Ct"] = d.Ct;
    json["x"] = d.x;
    json["TaHeight"] = d.TaHeight;
    json["TaFromStories"] = d.TaFromStories;
    json["Ta"] = d.Ta;
    json["Cu"] = d.Cu;
    // Wrapping the number in ordered_json gives both branches a common type; a missing period is
    // then written as null and the key stays.
    json["analysisPeriod"] = d.analysisPeriod ? ordered_json(*d.analysisPeriod) : nullptr;
    json["periodSource"] = periodSourceCode(d.periodSource);
    json["T"] = d.T;
    json["CsSds"] = d.CsSds;
    json["CsCap"] = d.CsCap;
    json["CsMinimum"] = d.CsMinimum;
    json["CsNearFault"] = d.CsNearFault ? ordered_json(*d.CsNearFault) : nullptr;
    json["Cs"] = d.Cs;
    json["CsGoverning"] = csGoverningCode(d.csGoverning);
    json["V"] = d.V;
    json["k"] = d.k;
    ordered_json levels = ordered_json::array();
    // The levels keep the order of the result, while the report's table lists them reversed.
    for (const LevelForces& level : d.levels)
        levels.push_back({{"level", blankControls(level.name)},
                          {"elevation", level.elevation},
                          {"weight", level.weight},
                          {"Cvx", level.Cvx},
                          {"Fx", level.Fx},
                          {"Vx", level.Vx},
                          {"Mx", level.Mx}});
    json["levels"] = std::move(levels);
    json["baseMoment"] = d.baseMoment;
    // Unlike the optional values above, both keys are left out when there is no rsaShear; with a
    // shear but no scale, rsaScale is null.
    if (d.rsaShear) {
        json["rsaShear"] = *d.rsaShear;
        json["rsaScale"] = d.rsaScale ? ordered_json(*d.rsaScale) : nullptr;
    }
    return json;
}

} // namespace

ordered_json forcesToJson(const LateralForces& f, const std::string& name, bool taFromStories) {
    ordered_json json;
    json["building"] = blankControls(name);
    json["hn"] = f.hn;
    json["stories"] = f.stories;
    json["W"] = f.W;
    json["Ie"] = f.Ie;
    json["category"] = std::string(1, f.category);
    json["Ev"] = f.EvCoefficient;
    // The caller's flag for the whole building; each direction also writes the TaFromStories of
    // its own result.
    json["taFromStories"] = taFromStories;
    json["procedure"] = {{"always", f.elf.always},
                         {"lowRiskTwoStories", f.elf.lowRiskTwoStories},
                         {"Ts", f.elf.Ts},
                         {"periodLimit", f.elf.periodLimit},
                         {"belowLimitX", f.elf.belowLimitX},
                         {"belowLimitY", f.elf.belowLimitY}};
    json["X"] = directionToJson(f.x, f.category);
    json["Y"] = directionToJson(f.y, f.category);
    return json;
}

} // namespace kev
