/*
 * Lays the command line's building options over a request's building, and sets out the table of
 * structural systems as text. The options are applied in a fixed order: a levels file first
 * replaces whatever building the request had, then the paired X,Y values are written into it, then
 * the Ta flag is set. The first error prints its message and returns at once, leaving in place the
 * changes made up to then.
 */
#include "cli/BuildingOptions.h"

#include "cli/JobOptions.h"
#include "cli/Kevcalc.h"
#include "data/Format.h"
#include "forces/StructuralSystem.h"
#include "results/ForceReport.h"

#include <ostream>

namespace kev {

namespace {

// "X" or "X,Y" into the two texts; false for more than two.
bool splitPair(const std::string& value, std::string& x, std::string& y) {
    // The texts are neither trimmed nor checked here: "8,7" gives "8" and "7", while "8" and "8,"
    // both give "8" and an empty y.
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) {
        x = value;
        y.clear();
        return true;
    }
    // Tested before either text is assigned, so "1,2,3" leaves x and y as they were.
    if (value.find(',', comma + 1) != std::string::npos)
        return false;
    x = value.substr(0, comma);
    y = value.substr(comma + 1);
    return true;
}

// Ties an option to its two destination texts through member pointers, so one loop handles all the
// pairs.
struct PairOption {
    std::optional<std::string> Options::*option;
    const char* name;
    std::string BuildingTexts::*x;
    std::string BuildingTexts::*y;
};
constexpr PairOption kPairOptions[] = {
    {&Options::system, "--system", &BuildingTexts::systemX, &BuildingTexts::systemY},
    {&Options::period, "--period", &BuildingTexts::periodX, &BuildingTexts::periodY},
    {&Options::rsaShear, "--rsa-shear", &BuildingTexts::rsaShearX, &BuildingTexts::rsaShearY},
};

std::string inputName(const std::string& path) {
    return path == "-" ? std::string(kStandardInputName) : path;
}

} // namespace

int readBuildingOptions(const Options& options, std::optional<BuildingTexts>& building,
                        std::ostream& err) {
    // An option that was not given compares unequal to "-", so this holds only when both want the
    // one input, which can be read to its end just once.
    if (options.building == "-" && options.soil == "-") {
        err << "kevcalc: --building - and --soil - cannot both read standard input\n";
        return kExitUsage;
    }
    if (options.building) {
        std::string text;
        std::string failure;
        if (!readInputFile(*options.building, text, failure)) {
            err << "kevcalc: " << failure << '\n';
            return kExitUsage;
        }
        // A new building takes the systems of the options alone, not a job's.
        building = BuildingTexts{};
        building->name = inputName(*options.building);
        building->levels = std::move(text);
    }
    for (const PairOption& pair : kPairOptions) {
        const std::optional<std::string>& value = options.*pair.option;
        if (!value)
            continue;
        // The building's period is also the records' (their period range): without a building
        // it is theirs alone.
        if (!building && pair.option == &Options::period)
            continue;
        if (!building) {
            err << "kevcalc: " << pair.name << " needs --building (or a job with a building)\n";
            return kExitUsage;
        }
        // A value without a comma empties Y's text, so it also removes a Y value that a job had
        // set.
        if (!splitPair(*value, (*building).*pair.x, (*building).*pair.y)) {
            err << "kevcalc: " << pair.name
                << " takes one value, or two separated by a comma: X's, then Y's\n";
            return kExitUsage;
        }
    }
    if (options.taFromStories) {
        if (!building) {
            err << "kevcalc: --ta-from-stories needs --building (or a job with a building)\n";
            return kExitUsage;
        }
        building->taFromStories = true;
    }
    return kExitSuccess;
}

std::string systemTableText() {
    std::string text =
        "Structural systems of SNI 1726:2019 Table 12 (ASCE 7-16 Table 12.2-1)\n"
        "Height limits in m in seismic design categories B to F; TB: no limit (NL),\n"
        "TI: not permitted (NP).\n\n";
    const auto row = [](std::string code, std::string R, std::string Omega0, std::string Cd,
                        std::string limits, std::string name) {
        // The widths before the name add up to 53 (7 + 6 + 8 + 6 + 26), which is the indent of the
        // Indonesian name below; change them together.
        return padRight(code, 7) + padRight(R, 6) + padRight(Omega0, 8) + padRight(Cd, 6) +
               padRight(limits, 26) + name + "\n";
    };
    text += row("code", "R", "Omega0", "Cd", "B    C    D    E    F", "system");
    for (const SystemGroup& group : systemGroups()) {
        text += "\n" + std::string(1, group.letter) + ". " + std::string(group.nameEn) + " / " +
                std::string(group.nameId) + "\n";
        for (const StructuralSystem& system : structuralSystems()) {
            if (system.group() != group.letter)
                continue;
            std::string limits;
            // Indonesian, to agree with the TB and TI of the heading; five categories of width 5
            // take 25 of the column's 26.
            for (const char category : kLimitCategories)
                limits +=
                    padRight(heightLimitText(system.limit(category), Language::Indonesian), 5);
            text += row(std::string(system.code), formatShortest(system.R),
                        formatShortest(system.Omega0), formatShortest(system.Cd), limits,
                        std::string(system.nameEn));
            text += std::string(53, ' ') + std::string(system.nameId) + "\n";
        }
    }
    return text;
}

} // namespace kev
