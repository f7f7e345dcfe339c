// The lateral forces of a run as JSON, the "forces" object of cli/kevcalc-output.schema.json (a
// change here is a change there). For the core's JSON writers only: it names nlohmann's type.
#pragma once

#include "forces/LateralForces.h"

#include <nlohmann/json.hpp>

#include <string>

namespace kev {

// `name` is the building's as the user gave it.
nlohmann::ordered_json forcesToJson(const LateralForces& forces, const std::string& name,
                                    bool taFromStories);

} // namespace kev
