/*
 * Turns the results of a lateral force calculation into labelled rows of text, each with the
 * source of its value where it has one. buildForceSheet fills a block for the building and, for X
 * and Y alike, a block of values, a table of levels and the levels of the diagram.
 * forceReportLines builds that same sheet and merely lays it out in columns, so a row added to a
 * block appears in both forms. The texts for height limits and the codes for the governing Cs are
 * shared with the JSON writer, which makes them part of its output too.
 */
#include "results/ForceReport.h"

#include "data/Format.h"
#include "data/Routines.h"
#include "results/ForceWords.h"

#include <algorithm>
#include <cmath>

namespace kev {

namespace {

// The decimals of each kind of value: coefficients as the design values, periods in seconds to a
// thousandth of a second and a little more, forces to a tenth of a kN.
constexpr int kCoefficientDecimals = 6;
constexpr int kPeriodDecimals = 4;
constexpr int kForceDecimals = 1;

std::string fixed(double value, int decimals) {
    return formatFixed(value, 0, decimals);
}

// A number as short as it is exact: R, Omega0, Cd, Ct, x, Cu.
std::string shortest(double value) {
    return formatShortest(value);
}

// Appends rows to a block it does not own: `rows` is a reference, so the block has to outlive this
// object. The language is kept here so that the source of each value is looked up in the same
// language as its label.
struct Rows {
    Language language;
    std::vector<SheetRow>& rows;
    void add(std::string label, std::string value, std::string unit, ForceValueId id) {
        rows.push_back(
            {std::move(label), std::move(value), std::move(unit), forceValueSource(id, language)});
    }
    // For rows without a source: the empty text makes textRow leave out the bracket, and a unit,
    // if needed, is already part of the value.
    void note(std::string label, std::string value) {
        rows.push_back({std::move(label), std::move(value), "", ""});
    }
};

std::string seconds(Language language) {
    return language == Language::English ? "s" : "detik";
}

std::string systemName(const StructuralSystem& system, Language language) {
    return std::string(language == Language::English ? system.nameEn : system.nameId);
}

// The entries follow the order of kLimitCategories without naming the categories, so their
// position alone tells which is which. In English, no limit in the first category and 48 m in the
// second begins "NL  48".
std::string limitsText(const StructuralSystem& system, Language language) {
    std::string text;
    for (const char category : kLimitCategories) {
        if (!text.empty())
            text += "  ";
        text += heightLimitText(system.limit(category), language);
    }
    return text;
}

std::string periodSourceText(PeriodSource source, const ForceWords& words) {
    switch (source) {
    case PeriodSource::Approximate:
        return words.periodFromTa;
    case PeriodSource::Analysis:
        return words.periodAnalysis;
    case PeriodSource::CappedAnalysis:
        return words.periodCapped;
    }
    return {};
}

// Explains in one sentence why the procedure may be used. When it is always allowed, the period
// condition is not shown at all. Otherwise Ts = 0.6 with a limit of 2.1 reads "3.5 Ts = 3.5 x
// 0.6000 = 2.1000 s", and each direction's period is set against that limit.
std::string procedureText(const LateralForces& f, const ForceWords& words, Language language) {
    const ElfCondition& elf = f.elf;
    if (elf.always)
        return words.procedureAlways;
    // The sign and the verdict both follow the flag of the result and are not compared again here,
    // so they cannot contradict each other when T and the limit round to the same four decimals.
    const auto direction = [&](const char* name, double T, bool below) {
        return std::string(name) + " = " + fixed(T, kPeriodDecimals) + (below ? " < " : " >= ") +
               fixed(elf.periodLimit, kPeriodDecimals) + " " + seconds(language) + " " +
               (below ? words.procedureMet : words.procedureNotMet);
    };
    // The factor 3.5 is fixed text while the product comes from the result, so a change of the
    // factor in the calculation has to be made here as well.
    return std::string(words.procedureCondition) + " (3.5 Ts = 3.5 x " +
           fixed(elf.Ts, kPeriodDecimals) + " = " + fixed(elf.periodLimit, kPeriodDecimals) + " " +
           seconds(language) + "); " + direction("TX", elf.TX, elf.belowLimitX) + "; " +
           direction("TY", elf.TY, elf.belowLimitY) + "; " + words.procedureRegular;
}

SheetBlock buildingBlock(const LateralForces& f, Language language) {
    const ForceWords& words = forceWords(language);
    SheetBlock block{words.heading, {}};
    Rows rows{language, block.rows};
    rows.add(words.category, std::string(1, f.category), "", ForceValueId::Category);
    rows.add(words.ie, fixed(f.Ie, 2), "", ForceValueId::Ie);
    rows.note(words.hn, fixed(f.hn, 3) + " m");
    rows.note("N", std::to_string(f.stories));
    rows.note(words.weight, fixed(f.W, kForceDecimals) + " kN");
    rows.add(words.ev, fixed(f.EvCoefficient, kCoefficientDecimals) + " D", "", ForceValueId::Ev);
    rows.add(words.procedure, procedureText(f, words, language), "", ForceValueId::Procedure);
    return block;
}

// Lists one direction's values in the order they build on each other: system and limits, periods,
// the candidates for Cs, base shear, exponent and the response spectrum scaling. `f` is needed for
// the category and the height alone.
SheetBlock directionBlock(const LateralForces& f, const DirectionForces& d, Language language) {
    const ForceWords& words = forceWords(language);
    const std::string s = seconds(language);
    // The heading stays empty here; directionSheet sets it on the returned block.
    SheetBlock block{};
    Rows rows{language, block.rows};
    rows.add(words.system, std::string(d.system.code) + " " + systemName(d.system, language), "",
             ForceValueId::System);
    rows.add("R, Omega0, Cd",
             shortest(d.system.R) + ", " + shortest(d.system.Omega0) + ", " + shortest(d.system.Cd),
             "", ForceValueId::System);
    rows.add(words.limits, limitsText(d.system, language), "", ForceValueId::Limit);
    // The std::string operands make these sums concatenations: adding a char to a plain C string
    // would move the pointer instead.
    rows.add(words.category + std::string(" ") + f.category,
             d.permission.permitted ? words.permittedIn + std::string(1, f.category)
                                    : notPermittedText(d, f.category, f.hn, language),
             "", ForceValueId::Limit);
    rows.add("Ct, x", shortest(d.Ct) + ", " + shortest(d.x), "", ForceValueId::Ct);
    rows.add("Ct hn^x", fixed(d.TaHeight, kPeriodDecimals), s, ForceValueId::Ta);
    // Both this row and the "Ta" row show d.Ta, because the story formula has then supplied it; Ct
    // hn^x stays above for comparison.
    if (d.TaFromStories)
        rows.add("Ta = 0.1 N", fixed(d.Ta, kPeriodDecimals), s, ForceValueId::TaStories);
    // The enumerator's number is the index into storyBars, so the texts have to stand in the order
    // of the enumerators.
    if (d.storyBar)
        rows.add("", words.storyBars[static_cast<int>(*d.storyBar)], "", ForceValueId::TaStories);
    rows.add("Ta", fixed(d.Ta, kPeriodDecimals), s, ForceValueId::Ta);
    rows.add("Cu", fixed(d.Cu, 3), "", ForceValueId::Cu);
    // Worked out here rather than read from the result: Ta = 0.8 s and Cu = 1.4 give 1.1200.
    rows.add("Cu Ta", fixed(d.Cu * d.Ta, kPeriodDecimals), s, ForceValueId::T);
    if (d.analysisPeriod)
        rows.add(language == Language::English ? "Analysis period" : "Periode dari analisis",
                 fixed(*d.analysisPeriod, kPeriodDecimals), s, ForceValueId::T);
    rows.add("T", fixed(d.T, kPeriodDecimals), s, ForceValueId::T);
    rows.note("", periodSourceText(d.periodSource, words));
    rows.add("SDS / (R / Ie)", fixed(d.CsSds, kCoefficientDecimals), "", ForceValueId::Cs);
    // The upper bound of T's branch: SD1 / (T (R / Ie)) up to TL, SD1 TL / (T^2 (R / Ie)) beyond.
    rows.add(language == Language::English ? "Cs max (T's branch)" : "Cs maks (cabang T)",
             fixed(d.CsCap, kCoefficientDecimals), "", ForceValueId::Cs);
    // One row for two possible governing cases, Minimum and Absolute. With SDS = 0.2 and Ie = 1
    // the first term is 0.0088, so 0.01 is the larger; the Cs row names which of them governs.
    rows.add("max(0.044 SDS Ie, 0.01)", fixed(d.CsMinimum, kCoefficientDecimals), "",
             ForceValueId::Cs);
    if (d.CsNearFault)
        rows.add("0.5 S1 / (R / Ie)", fixed(*d.CsNearFault, kCoefficientDecimals), "",
                 ForceValueId::Cs);
    rows.add("Cs",
             fixed(d.Cs, kCoefficientDecimals) + " (" + csGoverningText(d.csGoverning) + " " +
                 words.governs + ")",
             "", ForceValueId::Cs);
    rows.add(words.baseShear + std::string(" = Cs W"), fixed(d.V, kForceDecimals), "kN",
             ForceValueId::V);
    rows.add(words.exponent, fixed(d.k, 4), "", ForceValueId::K);
    // A shear may come without a scale, but a scale is shown only together with its shear.
    if (d.rsaShear) {
        rows.add(words.rsaShear, fixed(*d.rsaShear, kForceDecimals), "kN", ForceValueId::RsaScale);
        if (d.rsaScale)
            rows.add(words.rsaScale, fixed(*d.rsaScale, 4), "", ForceValueId::RsaScale);
    }
    return block;
}

ForceTable levelTable(const DirectionForces& d, Language language) {
    const ForceWords& words = forceWords(language);
    ForceTable table;
    table.headings = {words.level, "hx (m)", "wx (kN)", "Cvx", "Fx (kN)", "Vx (kN)", "Mx (kNm)"};
    // The levels are stored from the bottom up; walking them backwards puts the roof first, as the
    // building stands, with the base row last.
    for (auto level = d.levels.rbegin(); level != d.levels.rend(); ++level)
        table.rows.push_back({blankControls(level->name), fixed(level->elevation, 3),
                              fixed(level->weight, kForceDecimals), fixed(level->Cvx, 4),
                              fixed(level->Fx, kForceDecimals), fixed(level->Vx, kForceDecimals),
                              fixed(level->Mx, kForceDecimals)});
    // The base has no weight, Cvx or Fx, but its empty cells must stay so that V and the base
    // moment fall under their headings.
    table.rows.push_back({language == Language::English ? "base" : "dasar", "0.000", "", "", "",
                          fixed(d.V, kForceDecimals), fixed(d.baseMoment, kForceDecimals)});
    return table;
}

ForceDirectionSheet directionSheet(const LateralForces& f, const DirectionForces& d,
                                   const char* name, Language language) {
    ForceDirectionSheet sheet;
    sheet.direction = name;
    sheet.heading = forceWords(language).direction + std::string(name);
    if (!d.permission.permitted)
        sheet.warning = notPermittedText(d, f.category, f.hn, language);
    sheet.values = directionBlock(f, d, language);
    sheet.values.heading = sheet.heading;
    sheet.levels = levelTable(d, language);
    // The diagram keeps the stored order, since drawForceDiagram draws no building unless the
    // elevations rise from one level to the next.
    for (const LevelForces& level : d.levels)
        sheet.diagram.push_back({blankControls(level.name), level.elevation, level.Fx, level.Vx});
    return sheet;
}

// A row of the text report: the label, the value and its unit, the source at the right.
std::string textRow(const SheetRow& row) {
    std::string value = row.value;
    if (!row.unit.empty())
        value += " " + row.unit;
    // A row without a label gets two spaces in place of the colon, so its text lines up with the
    // values above it.
    std::string line = "  " + padRight(row.label, 28) + (row.label.empty() ? "  " : ": ") + value;
    if (!row.source.empty())
        line = padRight(line, 64) + "  [" + row.source + "]";
    return line;
}

// Works in two passes: the headings and all rows are measured first, then each line is padded to
// the widest cell of its column. The headings set the number of columns, and cells beyond them are
// dropped.
void appendTable(std::vector<std::string>& lines, const ForceTable& table) {
    std::vector<std::size_t> widths(table.headings.size(), 0);
    const auto measure = [&](const std::vector<std::string>& row) {
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    };
    measure(table.headings);
    for (const auto& row : table.rows)
        measure(row);
    const auto line = [&](const std::vector<std::string>& row) {
        std::string text = "  ";
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            // A "12.5" in a column 7 wide gets 3 spaces before it. The std::min below keeps the
            // unsigned subtraction from wrapping round should a cell ever be wider than its
            // column.
            const int width = static_cast<int>(widths[c]);
            // The level's name to the left, the numbers to the right.
            if (c == 0)
                text += padRight(row[c], width);
            else
                text += std::string(widths[c] - std::min(widths[c], row[c].size()), ' ') + row[c];
            text += c + 1 < row.size() ? "  " : "";
        }
        // Padding of a short name or of empty last cells would otherwise leave blanks at the end
        // of the line.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    };
    lines.push_back(line(table.headings));
    for (const auto& row : table.rows)
        lines.push_back(line(row));
}

} // namespace

// The two codes differ by language, while a limit in metres is the bare number in both, without a
// unit.
std::string heightLimitText(const HeightLimit& limit, Language language) {
    const bool english = language == Language::English;
    switch (limit.kind) {
    case HeightLimitKind::NoLimit:
        return english ? "NL" : "TB";
    case HeightLimitKind::NotPermitted:
        return english ? "NP" : "TI";
    case HeightLimitKind::Metres:
        return formatShortest(limit.metres);
    }
    return {};
}

// Gives one of two reasons: the building is higher than a limit in metres, as "hn = 60 m > 48 m",
// or the system is not permitted in the category at all, shown by its code. A permitted system
// gives an empty text.
std::string notPermittedText(const DirectionForces& d, char category, double hn,
                             Language language) {
    if (d.permission.permitted)
        return {};
    const ForceWords& words = forceWords(language);
    std::string text = std::string(d.system.code) + " " + words.notPermittedIn + category;
    if (d.permission.limit.kind == HeightLimitKind::Metres)
        text += " (" + std::string(words.aboveLimit) + ": hn = " + formatShortest(hn) + " m > " +
                formatShortest(d.permission.limit.metres) + " m)";
    else
        text += " (" + heightLimitText(d.permission.limit, language) + ")";
    return text;
}

std::string csGoverningText(CsGoverning governing) {
    switch (governing) {
    case CsGoverning::Sds:
        return "SDS / (R / Ie)";
    case CsGoverning::PeriodCap:
        return "SD1 / (T (R / Ie))";
    case CsGoverning::LongCap:
        return "SD1 TL / (T^2 (R / Ie))";
    case CsGoverning::Minimum:
        return "0.044 SDS Ie";
    case CsGoverning::Absolute:
        return "0.01";
    case CsGoverning::NearFault:
        return "0.5 S1 / (R / Ie)";
    }
    return {};
}

// Identifiers for the JSON output, the same in every language; renaming one changes what readers
// of that output have to match, while csGoverningText can be reworded for people.
const char* csGoverningCode(CsGoverning governing) {
    switch (governing) {
    case CsGoverning::Sds:
        return "SDS";
    case CsGoverning::PeriodCap:
        return "periodCap";
    case CsGoverning::LongCap:
        return "longPeriodCap";
    case CsGoverning::Minimum:
        return "minimum";
    case CsGoverning::Absolute:
        return "absolute";
    case CsGoverning::NearFault:
        return "nearFault";
    }
    return "";
}

ForceSheet buildForceSheet(const LateralForces& forces, Language language) {
    ForceSheet sheet;
    sheet.heading = forceWords(language).heading;
    sheet.building = buildingBlock(forces, language);
    sheet.x = directionSheet(forces, forces.x, "X", language);
    sheet.y = directionSheet(forces, forces.y, "Y", language);
    return sheet;
}

std::vector<std::string> forceReportLines(const LateralForces& forces, Language language) {
    const ForceSheet sheet = buildForceSheet(forces, language);
    std::vector<std::string> lines;
    std::string heading = sheet.heading;
    // std::toupper is defined only for values an unsigned char can hold, hence the parameter type:
    // a plain char may be negative.
    std::transform(heading.begin(), heading.end(), heading.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    lines.push_back("  " + heading);
    lines.emplace_back();
    // The heading is already printed above, so a row that has it as its label would repeat it.
    for (const SheetRow& row : sheet.building.rows)
        if (row.label != sheet.building.heading)
            lines.push_back(textRow(row));
    lines.emplace_back();
    // The list holds pointers so that the two sheets are not copied.
    for (const ForceDirectionSheet* direction : {&sheet.x, &sheet.y}) {
        lines.push_back("  " + direction->heading);
        if (!direction->warning.empty())
            lines.push_back("  *** " + direction->warning + " ***");
        for (const SheetRow& row : direction->values.rows)
            lines.push_back(textRow(row));
        lines.emplace_back();
        appendTable(lines, direction->levels);
        lines.emplace_back();
    }
    return lines;
}

} // namespace kev
