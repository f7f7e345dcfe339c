/*
 * Reads the typed texts of a building and its two directions into a ForceRequest, runs the lateral
 * forces on it, and words whatever was refused. A refusal travels as data, a kind with its field,
 * direction or nested error, and becomes a sentence when forcesRefusalText is called, so one
 * refusal can be shown in either language. readBuildingTexts comes first; runForces hands on a
 * refusal it finds in the request, so its outcome alone tells whether there are forces. The word
 * tables are indexed by the enums' values, which ties their order to the enums.
 */
#include "results/ForceRequest.h"

#include "data/Format.h"
#include "data/Routines.h"
#include "results/CalculationRun.h"

#include <array>
#include <cmath>

namespace kev {

namespace {

// The text is trimmed as the readers trim it and then goes through blankControls, because the
// field ends up quoted inside a message.
ForcesRefused refusedText(ForceRefusalKind kind, Direction direction, std::string_view text) {
    ForcesRefused refused;
    refused.kind = kind;
    refused.direction = direction;
    refused.field = blankControls(std::string(trimControls(text)));
    return refused;
}

// One direction's texts read into `input`; the refusal when one is no good.
std::optional<ForcesRefused> readDirection(Direction direction, const std::string& system,
                                           const std::string& period, const std::string& shear,
                                           DirectionInput& input) {
    const std::string code(trimControls(system));
    // A missing and an unknown system both fail the lookup; whether the trimmed text is empty
    // tells them apart.
    if (!findSystem(code))
        return refusedText(code.empty() ? ForceRefusalKind::SystemMissing
                                        : ForceRefusalKind::SystemUnknown,
                           direction, system);
    // The code is stored as the table holds it, not as it was typed.
    input.systemCode = std::string(findSystem(code)->code);
    // Period and shear are optional: an empty text leaves the value unset, while a text that is
    // there must lie in its range. A period of 25 is refused, as the range ends at 20.
    if (!trimControls(period).empty()) {
        input.analysisPeriod = readWithin(period, kAnalysisPeriodRange);
        if (!input.analysisPeriod)
            return refusedText(ForceRefusalKind::PeriodInvalid, direction, period);
    }
    if (!trimControls(shear).empty()) {
        input.rsaShear = readWithin(shear, kRsaShearRange);
        if (!input.rsaShear)
            return refusedText(ForceRefusalKind::RsaShearInvalid, direction, shear);
    }
    return std::nullopt;
}

// What Y takes: its own text, or X's where it has none.
const std::string& orX(const std::string& y, const std::string& x) {
    // The result refers to one of the two arguments, so both must outlive it. A text that trims to
    // nothing counts as none.
    return trimControls(y).empty() ? x : y;
}

std::string directionName(Direction direction) {
    return direction == Direction::X ? "X" : "Y";
}

// The words of each rule of a building's file, in the rules' order; "{f}" is the field, "{1}" and
// "{2}" its values.
using RuleWords = std::array<const char*, kBuildingRuleCount>;
// Entries are found by the number of the BuildingRule, so a new rule needs its words at the same
// place in both languages. A table left short still compiles and ends in null pointers, which fill
// cannot read.
constexpr RuleWords kIndonesianRules = {
    "tidak ada baris judul kolom",
    "tidak ada tingkat di bawah baris judul",
    "tanda kutip tidak ditutup",
    "kolom \"{f}\" tidak dikenal (level/tingkat, elevation/elevasi atau height/tinggi, "
    "weight/berat)",
    "kolom \"{f}\" disebut dua kali",
    "tidak ada kolom elevation/elevasi atau height/tinggi",
    "kolom elevation/elevasi dan height/tinggi tidak boleh keduanya",
    "tidak ada kolom weight/berat",
    "isian ke-{1} tidak punya kolom",
    "elevasi \"{f}\" bukan angka di atas 0 (m)",
    "tinggi tingkat \"{f}\" bukan angka di atas 0 (m)",
    "berat \"{f}\" bukan angka di atas 0 (kN)",
    "tingkat tanpa elevasi",
    "tingkat tanpa berat",
    "elevasi {1} m tidak di atas elevasi tingkat di bawahnya, {2} m",
};
constexpr RuleWords kEnglishRules = {
    "the file has no header line",
    "there is no level below the header",
    "a quoted field does not end with a quote",
    "unknown column \"{f}\" (level/tingkat, elevation/elevasi or height/tinggi, weight/berat)",
    "the column \"{f}\" is named twice",
    "the header names neither elevation (elevasi) nor height (tinggi)",
    "the header names both elevation and height; give one of them",
    "the header names no weight (berat)",
    "field {1} has no column",
    "elevation \"{f}\" is no number above 0 (m)",
    "story height \"{f}\" is no number above 0 (m)",
    "weight \"{f}\" is no number above 0 (kN)",
    "the level has no elevation",
    "the level has no weight",
    "elevation {1} m is not above the elevation of the level below it, {2} m",
};

// What stands for the braces of the words: "{f}" the field, "{d}" the direction, "{r}" the words
// of the rule or reason within, "{h}" the longest period, "{1}" and "{2}" the values.
struct Fillers {
    std::string field;
    std::string direction;
    std::string reason;
    // "{1}" prints values[0] and "{2}" values[1].
    std::vector<double> values;
};

// Copies the words and replaces each three-character group in braces. With direction Y and field
// 25, the English period refusal reads: The period of direction Y must be a number above 0, up to
// 20 s; "25" is not. Inserted text is not scanned again, so a typed "{d}" comes out as typed.
std::string fill(std::string_view words, const Fillers& with) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A group may end on the last character of the words; a brace without its partner two
        // places on is copied as it is.
        if (words[i] == '{' && i + 2 < words.size() && words[i + 2] == '}') {
            const char which = words[i + 1];
            if (which == 'f') {
                text += with.field;
            } else if (which == 'd') {
                text += with.direction;
            } else if (which == 'r') {
                text += with.reason;
            } else if (which == 'h') {
                text += formatShortest(kAnalysisPeriodRange.high);
            } else {
                const std::size_t n = static_cast<std::size_t>(which - '1');
                // A number without a value behind it shows as "?" and does not read past the end
                // of the vector.
                text += n < with.values.size() ? formatShortest(with.values[n]) : "?";
            }
            i += 2;
        } else {
            text += words[i];
        }
    }
    return text;
}

// The words of what the procedure refused, in the codes' order.
constexpr std::size_t kComputationCodes =
    static_cast<std::size_t>(ForceRefusalCode::RsaShearInvalid) + 1;
using ComputationWords = std::array<const char*, kComputationCodes>;
// The array's size is taken from RsaShearInvalid, which must therefore stay the last
// ForceRefusalCode; a code added after it would make at() throw.
constexpr ComputationWords kIndonesianComputation = {
    "nilai desain situs tidak memberi gaya lateral (SDS, SD1 dan TL harus angka di atas 0)",
    "bangunan tidak punya tingkat",
    "tingkat {1}: elevasinya harus di atas tingkat di bawahnya dan beratnya di atas 0",
    "sistem struktur \"{f}\" arah {d} tidak dikenal",
    "periode arah {d} harus di atas 0 detik",
    "gaya geser dasar arah {d} harus di atas 0 kN",
};
constexpr ComputationWords kEnglishComputation = {
    "the design values of the site give no lateral forces (SDS, SD1 and TL must be numbers "
    "above 0)",
    "the building has no level",
    "level {1}: its elevation must rise above the one below and its weight must be above 0",
    "unknown structural system \"{f}\" in direction {d}",
    "the period of direction {d} must be above 0 s",
    "the base shear of direction {d} must be above 0 kN",
};

// The words of each refusal of the forces, in the kinds' order.
constexpr std::size_t kRefusalKinds = static_cast<std::size_t>(ForceRefusalKind::Computation) + 1;
using RefusedWords = std::array<const char*, kRefusalKinds>;
// Sized in the same way from ForceRefusalKind::Computation, the last kind. Only the first and last
// entries use "{r}", since those two kinds carry a reason of their own.
constexpr RefusedWords kIndonesianRefused = {
    "Tingkat bangunan: {r}.",
    "Sistem struktur \"{f}\" arah {d} tidak ada di tabel sistem.",
    "Gaya lateral memerlukan sistem struktur.",
    "Periode arah {d} harus angka di atas 0 sampai {h} detik; \"{f}\" bukan.",
    "Gaya geser dasar analisis ragam arah {d} harus angka di atas 0 kN; \"{f}\" bukan.",
    "Gaya lateral memerlukan satu kelas situs, bukan semua kelas.",
    "Gaya lateral memerlukan kategori risiko: Ie dan KDS ditentukan olehnya.",
    "Gaya lateral: {r}.",
};
constexpr RefusedWords kEnglishRefused = {
    "The building's levels: {r}.",
    "The structural system \"{f}\" of direction {d} is no number of the system table (kevcalc "
    "--list-systems).",
    "The lateral forces need a structural system (--system CODE).",
    "The period of direction {d} must be a number above 0, up to {h} s; \"{f}\" is not.",
    "The base shear of the modal analysis in direction {d} must be a number above 0 kN; \"{f}\" "
    "is not.",
    "The lateral forces need one site class, not all classes.",
    "The lateral forces need a risk category (--risk): Ie and the seismic design category come "
    "from it.",
    "The lateral forces: {r}.",
};

// Gives the inner reason without a full stop, because forcesRefusalText sets it into a sentence
// that has one.
std::string computationText(const ForceRefusal& refusal, Language language) {
    const ComputationWords& words =
        language == Language::English ? kEnglishComputation : kIndonesianComputation;
    return fill(words.at(static_cast<std::size_t>(refusal.code)),
                {refusal.field, directionName(refusal.direction), "", refusal.values});
}

} // namespace

// Stops at the first refusal, in the order levels, X, Y. What was read before it stays in the
// request, so the refusal must be tested before the building or the directions are used.
ForceRequest readBuildingTexts(const BuildingTexts& texts) {
    ForceRequest request;
    request.name = texts.name;
    request.taFromStories = texts.taFromStories;
    BuildingRead read = readBuildingCsv(texts.levels);
    if (!read.ok()) {
        ForcesRefused refused;
        refused.kind = ForceRefusalKind::Building;
        refused.building = read.error;
        request.refusal = std::move(refused);
        return request;
    }
    request.building = std::move(read.building);
    // The assignment inside the condition is meant: it stores the refusal, and the optional then
    // tests true when there is one.
    if ((request.refusal =
             readDirection(Direction::X, texts.systemX, texts.periodX, texts.rsaShearX, request.x)))
        return request;
    // Y is read after X has passed, so a text borrowed from X has already been accepted and a
    // refusal here concerns Y's own text.
    request.refusal = readDirection(Direction::Y, orX(texts.systemY, texts.systemX),
                                    orX(texts.periodY, texts.periodX),
                                    orX(texts.rsaShearY, texts.rsaShearX), request.y);
    return request;
}

ForcesOutcome runForces(const ForceRequest& request, const ClassResult* result, int classCount) {
    ForcesOutcome outcome;
    // A refusal from reading comes before the checks on the run, so a bad building file is
    // reported even when the class or the risk category is missing too.
    if (request.refusal) {
        outcome.refusal = request.refusal;
        return outcome;
    }
    // A null result is refused here as well, which lets the lines below dereference it.
    if (!result || classCount != 1) {
        outcome.refusal = ForcesRefused{ForceRefusalKind::NeedsOneClass};
        return outcome;
    }
    // The category is optional and is dereferenced for the input further down, so this check has
    // to come first.
    if (!result->category) {
        outcome.refusal = ForcesRefused{ForceRefusalKind::NeedsRisk};
        return outcome;
    }
    ForceInput input;
    // SDS and SD1 come from the design spectrum's values, S1 and TL from the hazard the class
    // result carries.
    input.Sds = result->spectrum.values.Sds;
    input.Sd1 = result->spectrum.values.Sd1;
    input.S1 = result->hazard.S1;
    input.TL = result->hazard.TL;
    input.category = *result->category;
    input.building = request.building;
    input.x = request.x;
    input.y = request.y;
    input.taFromStories = request.taFromStories;
    LateralForcesRun run = computeLateralForces(input);
    if (!run.ok()) {
        ForcesRefused refused;
        refused.kind = ForceRefusalKind::Computation;
        // The direction is copied out before the next line moves the refusal away.
        refused.direction = run.refusal->direction;
        refused.computation = std::move(run.refusal);
        outcome.refusal = std::move(refused);
        return outcome;
    }
    outcome.forces = std::move(run.forces);
    return outcome;
}

std::string buildingErrorText(const BuildingError& error, Language language) {
    const RuleWords& words = language == Language::English ? kEnglishRules : kIndonesianRules;
    const std::string rule =
        fill(words.at(static_cast<std::size_t>(error.rule)), {error.field, "", "", error.values});
    // A file without a header has no line to point at, and a line of 0 or less means that none is
    // known; both give the bare rule.
    const bool noLine = error.rule == BuildingRule::NoHeader || error.line <= 0;
    if (noLine)
        return rule;
    return (language == Language::English ? "line " : "baris ") + std::to_string(error.line) +
           ": " + rule;
}

// Works from the inside out: the building's or the procedure's reason is worded first and then
// takes the place of "{r}". Other kinds leave the reason empty.
std::string forcesRefusalText(const ForcesRefused& refused, Language language) {
    const RefusedWords& words =
        language == Language::English ? kEnglishRefused : kIndonesianRefused;
    std::string reason;
    if (refused.building)
        reason = buildingErrorText(*refused.building, language);
    else if (refused.computation)
        reason = computationText(*refused.computation, language);
    // No values are passed, so the words of a refusal kind must not use "{1}" or "{2}"; numbers
    // belong in the inner reason.
    return fill(words.at(static_cast<std::size_t>(refused.kind)),
                {refused.field, directionName(refused.direction), reason, {}});
}

} // namespace kev
