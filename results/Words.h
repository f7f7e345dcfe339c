// The words of the program's languages that the core writes, one table per language: here, what
// a refused run says. Each output says it in the language it speaks: kevcalc and its batch in
// English, the window in its own.
#pragma once

#include "results/Refusal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

enum class Language {
    Indonesian, // the window's, and the PDF report's by default
    English,    // kevcalc's
};

// The refusal in `language`: the Indonesian table holds what the Indonesian window shows, the
// English one what kevcalc prints and the English window shows.
std::string refusalText(const Refusal& refusal, Language language);

// The same for a run's refusal; empty for a run that went through.
std::string refusalText(const std::optional<Refusal>& refusal, Language language);

// The words of a suite of ground-motion records: kevcalc's text, the chart and the PDF section.
struct MotionWords {
    const char* heading;
    const char* chartTitle;
    // The chart's legend.
    const char* scaledRecords;
    const char* matchedRecords;
    const char* mean;
    const char* target;
    const char* targetFraction; // "{1}" is the percentage
    const char* range;
    // The suite table's columns.
    const char* id;
    const char* files;
    const char* timeStep;
    const char* duration;
    const char* pga; // after scaling
    const char* factor;
    // The lines below the table.
    const char* targetLine;    // "{1}" the class's code
    const char* tmaxRaised;    // "{1}" the Tmax asked for, "{2}" the one the target reaches
    const char* rangeLine;     // "{1}" and "{2}" the ends in s
    const char* rangeOfPeriod; // "{1}" T, "{2}" and "{3}" the multiples
    const char* damping;       // "{1}" the percentage
    const char* minRatio;      // "{1}" the ratio, "{2}" its period
    const char* fewerPairs; // "{1}" the records, "{2}" the pairs among them, "{3}" those asked for
    const char* liftedBy;   // "{1}" the common factor
    const char* clauses;    // the head of the list of rules
    // The rules, each after its clause.
    const char* ruleAdopted;
    const char* ruleTarget;
    const char* ruleSize;
    const char* ruleRange;
    const char* ruleFactor;
    const char* ruleMean;
    const char* limitHeld;  // "{1}" the record, "{2}" the limit: "scale_min" or "scale_max"
    const char* aboveLimit; // "{1}" the record
};

const MotionWords& motionWords(Language language);

// The words of a suite matched to its target (motions/SpectralMatching.h), below its table.
struct MatchingWords {
    const char* method;       // "{1}" the tolerance in %, "{2}" the iteration limit
    const char* reference;    // "{1}" the reference
    const char* notMatched;   // "{1}" the record, "{2}" the iterations, "{3}" the periods outside
    const char* matchedIn;    // "{1}" the record, "{2}" the iterations, "{3}" the largest misfit
    const char* matchedCount; // "{1}" the records matched, "{2}" the records
    const char* duration;     // "{1}" the record, "{2}" the component, "{3}" the change in %
    const char* corrected;    // "{1}" the record, "{2}" the component
    // "{1}" the record, "{2}" the components ("1, 2"), "{3}" the order, "{4}" the most removed, g
    const char* baseline;
    const char* minRatio;    // "{1}" the ratio, "{2}" its period
    const char* liftedBy;    // "{1}" the common factor
    const char* margin;      // "{1}" the margin
    const char* ruleMatched; // the criterion after its clause
    const char* factor;      // the table's column: the suite's common factor
    // The chart of one record's histories before and after.
    const char* historiesTitle; // "{1}" the record, "{2}" the component
    const char* acceleration;
    const char* velocity;
    const char* displacement;
    const char* time;
    const char* before;
    const char* after;
};

const MatchingWords& matchingWords(Language language);

// `words` with "{1}", "{2}", ... replaced by `arguments` in order.
std::string fillWords(std::string_view words, const std::vector<std::string>& arguments);

} // namespace kev
