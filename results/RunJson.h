// The JSON of a run and of a soil log's classification: every value, as
// cli/kevcalc-output.schema.json describes them field by field (a change here is a change there).
// kevcalc's --format json writes these texts; so would any other program that gives a run's
// values as JSON.
#pragma once

#include "results/CalculationRun.h"

#include <functional>
#include <string>
#include <string_view>

namespace kev {

// Where a JSON text goes, a piece at a time; it gives false when a piece could not be written,
// and nothing more is handed to it.
using JsonSink = std::function<bool(std::string_view)>;

// The JSON of a run that went through, with the classification of its soil log when the class
// came from one; the schema's run object. Two blanks an indent, a line end at the end; texts
// that are not UTF-8 have U+FFFD in place of their bad bytes.
std::string runJsonText(const SiteRequest& request, const RunResult& run);

// The JSON of a soil log classified without a site: the program and the standard, then the
// classification; the schema's "soilOnly".
std::string soilOnlyJsonText(const SoilClassSource& soil);

// The same texts handed to `sink` in pieces, the soil log's layers one at a time, so that a long
// log's JSON is never held whole. False when the sink refused a piece.
bool writeRunJson(const SiteRequest& request, const RunResult& run, const JsonSink& sink);
bool writeSoilOnlyJson(const SoilClassSource& soil, const JsonSink& sink);

} // namespace kev
