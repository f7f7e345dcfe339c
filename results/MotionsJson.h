// The JSON of a suite of ground-motion records scaled to its target: the "motions" object of a
// run's JSON (results/RunJson.h), as cli/kevcalc-output.schema.json describes it.
#pragma once

#include "results/MotionsRun.h"

#include <nlohmann/json.hpp>

namespace kev {

// The target, the range, each record's spectra before scaling and its factor, the mean after
// scaling, the lowest ratio of the mean to the target and where it is.
nlohmann::ordered_json motionsToJson(const MotionsRun& motions);

} // namespace kev
