/*
 * Writes a job as JSON text, reads it back, and converts between a job and a run request. Reading
 * parses the text, checks the kind and version, then takes the sections one after another; helpers
 * throw FileRefusal at the first fault, and readJobFile turns that into an error text, so a caller
 * gets a whole job or a message. Tables of name and member pointer drive both directions, which
 * keeps the reader and the writer on the same names. Checking whether a job can be saved runs the
 * writer and then the reader on its text. A soil log is kept as text and classified anew when a
 * run request is made.
 */
#include "results/Job.h"

#include "data/Version.h"
#include "forces/Building.h"
#include "results/MotionsRun.h"
#include "results/Report.h"
#include "results/Words.h"
#include "seismic/SiteClass.h"
#include "seismic/SoilLog.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>
#include <vector>

namespace kev {

namespace {

using nlohmann::ordered_json;

// A refusal of the file, naming the field.
struct FileRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throwing here, and [[noreturn]], let callers go on after a failed check without an else.
// refuse("site.lon", "must be a text") gives: field "site.lon": must be a text.
[[noreturn]] void refuse(const std::string& field, const std::string& what) {
    throw FileRefusal("field \"" + field + "\": " + what);
}

// The top level passes an empty parent, so its fields read "Tmax" and not ".Tmax".
std::string path(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "." + name;
}

// An object's fields: every one known, the required ones there.
void checkFields(const ordered_json& object, const std::string& where,
                 const std::vector<const char*>& known, const std::vector<const char*>& required) {
    // For the top level `where` would be empty, but checkJobKind has already refused a root that
    // is no object.
    if (!object.is_object())
        refuse(where, "must be an object");
    // An unknown name is refused rather than skipped, so a misspelt optional field cannot vanish
    // unnoticed. A field added to the writer must therefore be added to the reader's known names
    // as well.
    for (const auto& [name, value] : object.items()) {
        bool found = false;
        for (const char* k : known)
            found = found || name == k;
        if (!found)
            throw FileRefusal("unknown field \"" + path(where, name) + "\"");
    }
    // Presence is all that is asked here. "Tmax": null passes this loop and is refused later by
    // text(), which wants a string.
    for (const char* name : required)
        if (!object.contains(name))
            throw FileRefusal("missing field \"" + path(where, name) + "\"");
}

// An absent field and an empty text give the same result, so a caller that must tell them apart
// lists the field as required. The limit counts bytes, not characters, and a text of exactly
// `longest` bytes passes.
std::string text(const ordered_json& object, const std::string& where, const char* name,
                 std::size_t longest = 4096) {
    if (!object.contains(name))
        return {};
    const ordered_json& value = object.at(name);
    if (!value.is_string())
        refuse(path(where, name), "must be a text");
    // A reference into the JSON value lets the length be checked before anything is copied; the
    // copy is made on return.
    const std::string& utf8 = value.get_ref<const std::string&>();
    if (utf8.size() > longest)
        refuse(path(where, name), "is longer than " + std::to_string(longest) + " bytes");
    return utf8;
}

bool flag(const ordered_json& object, const std::string& where, const char* name) {
    if (!object.contains(name))
        return false;
    const ordered_json& value = object.at(name);
    if (!value.is_boolean())
        refuse(path(where, name), "must be true or false");
    return value.get<bool>();
}

// A row pairs a JSON name with the member it fills. A row added to the table is at once known,
// read and written, as checkFields, the reader and jobFileText all walk the table.
struct ProjectField {
    const char* name;
    std::string ProjectBlock::*member;
};
constexpr ProjectField kProjectFields[] = {
    {"name", &ProjectBlock::name},
    {"buildingUse", &ProjectBlock::buildingUse},
    {"address", &ProjectBlock::address},
    {"owner", &ProjectBlock::owner},
    {"engineer", &ProjectBlock::engineer},
    {"engineerRegistration", &ProjectBlock::engineerRegistration},
    {"checker", &ProjectBlock::checker},
    {"documentNumber", &ProjectBlock::documentNumber},
    {"date", &ProjectBlock::date},
    {"note", &ProjectBlock::note},
};

// The texts of a request that a job keeps, each under its name and up to its longest: the one
// list the reader and the writer walk. The site's are in "site", the entered values in "entered".
struct TextField {
    // `longest` is in bytes and binds when reading; the writer puts out the text whatever its
    // length, and jobSaveRefusal finds the excess by reading it back.
    const char* name;
    std::string SiteTexts::*member;
    std::size_t longest;
};
constexpr TextField kSiteFields[] = {
    {"lon", &SiteTexts::lonText, 100},
    {"lat", &SiteTexts::latText, 100},
    {"place", &SiteTexts::placeText, 400},
};
// The members belong to an EnteredHazard that the request holds as an optional, so the reader has
// to emplace it before walking these rows.
struct EnteredField {
    const char* name;
    std::string EnteredHazard::*member;
};
constexpr EnteredField kEnteredFields[] = {
    {"Ss", &EnteredHazard::Ss},
    {"S1", &EnteredHazard::S1},
    {"TL", &EnteredHazard::TL},
    {"PGA", &EnteredHazard::PGA},
};

// The building of the lateral forces: its levels inline, its systems, periods and shears as typed.
struct BuildingTextField {
    // The building's name, levels and taFromStories have no row here: they have another length
    // limit or another JSON type, and both directions handle them by hand.
    const char* name;
    std::string BuildingTexts::*member;
};
constexpr BuildingTextField kBuildingFields[] = {
    {"systemX", &BuildingTexts::systemX},     {"systemY", &BuildingTexts::systemY},
    {"periodX", &BuildingTexts::periodX},     {"periodY", &BuildingTexts::periodY},
    {"rsaShearX", &BuildingTexts::rsaShearX}, {"rsaShearY", &BuildingTexts::rsaShearY},
};

// The most levels a job's building holds.
constexpr std::size_t kJobLevels = 10000;

// In memory the levels are one CSV text, in the file a list of objects. Unreadable CSV therefore
// becomes an empty list, which buildingOfJson refuses; that is how jobSaveRefusal comes to report
// it.
ordered_json buildingToJson(const BuildingTexts& building) {
    ordered_json json;
    json["name"] = building.name;
    ordered_json levels = ordered_json::array();
    // A building whose levels cannot be read keeps none, and its file is refused as it is read.
    const BuildingRead read = readBuildingCsv(building.levels);
    if (read.ok())
        for (const Level& level : read.building.levels)
            levels.push_back(
                {{"level", level.name}, {"elevation", level.elevation}, {"weight", level.weight}});
    json["levels"] = std::move(levels);
    for (const BuildingTextField& field : kBuildingFields)
        json[field.name] = building.*field.member;
    json["taFromStories"] = building.taFromStories;
    return json;
}

// Whole and fractional JSON numbers both pass; a number in quotes does not. The type is tested
// first because get<double>() throws nlohmann's own error on a text, without the field's path.
double levelNumber(const ordered_json& level, const std::string& where, const char* name) {
    if (!level.contains(name) || !level.at(name).is_number())
        refuse(path(where, name), "must be a number");
    return level.at(name).get<double>();
}

// Checks run from the outside in: the field names, the length of the list, each level's fields,
// and last the building as a whole through readBuildingTexts, which needs the levels and texts
// already in place.
BuildingTexts buildingOfJson(const ordered_json& json) {
    std::vector<const char*> known = {"name", "levels", "taFromStories"};
    for (const BuildingTextField& field : kBuildingFields)
        known.push_back(field.name);
    checkFields(json, "building", known, {"levels", "systemX"});
    BuildingTexts building;
    building.name = text(json, "building", "name", 400);
    const ordered_json& levels = json.at("levels");
    // is_array() comes first because empty() and size() also answer for other JSON kinds; an
    // object would report its number of members.
    if (!levels.is_array() || levels.empty() || levels.size() > kJobLevels)
        refuse("building.levels",
               "must be a list of 1 to " + std::to_string(kJobLevels) + " levels");
    Building read;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Levels are counted from 1 in messages, so the first one's weight is
        // "building.levels.1.weight".
        const std::string where = "building.levels." + std::to_string(i + 1);
        checkFields(levels[i], where, {"level", "elevation", "weight"},
                    {"level", "elevation", "weight"});
        read.levels.push_back({text(levels[i], where, "level", 200),
                               levelNumber(levels[i], where, "elevation"),
                               levelNumber(levels[i], where, "weight")});
    }
    // The objects are turned back into the CSV form that BuildingTexts keeps, so the rest of the
    // program sees one form whether the building was typed or read.
    building.levels = buildingCsvText(read);
    for (const BuildingTextField& field : kBuildingFields)
        building.*field.member = text(json, "building", field.name, 100);
    building.taFromStories = flag(json, "building", "taFromStories");
    // A file is refused whole: levels that do not rise, a system the table does not have.
    const ForceRequest request = readBuildingTexts(building);
    // The kind of refusal decides which field is named: the levels, or the building as a whole.
    // The text is English whatever language the job asks for.
    if (request.refusal)
        refuse(request.refusal->kind == ForceRefusalKind::Building ? "building.levels" : "building",
               forcesRefusalText(*request.refusal, Language::English));
    return building;
}

// The texts of a request's ground-motion records, in "motions".
template <typename Texts> struct TextsField {
    // The same three parts as TextField, with the owning struct left open so that the motions and
    // their record rows can share it.
    const char* name;
    std::string Texts::*member;
    std::size_t longest;
};
using MotionField = TextsField<MotionTexts>;
constexpr MotionField kMotionFields[] = {
    {"suite", &MotionTexts::suite, kJobPathBytes},
    {"period", &MotionTexts::period, 100},
    {"range", &MotionTexts::range, 100},
    {"periods", &MotionTexts::periods, kJobPathBytes},
    {"damping", &MotionTexts::damping, 100},
    {"recordsOut", &MotionTexts::recordsOut, kJobPathBytes},
    {"recordFormat", &MotionTexts::recordFormat, 20},
};

// A row of the suite kept in the job, in "motions.records".
constexpr TextsField<MotionRecordTexts> kRecordFields[] = {
    {"id", &MotionRecordTexts::id, 400},
    {"file1", &MotionRecordTexts::file1, kJobPathBytes},
    {"file2", &MotionRecordTexts::file2, kJobPathBytes},
    {"units", &MotionRecordTexts::units, 20},
    {"dt", &MotionRecordTexts::dt, 100},
    {"format", &MotionRecordTexts::format, 20},
    {"scale_min", &MotionRecordTexts::scaleMin, 100},
    {"scale_max", &MotionRecordTexts::scaleMax, 100},
};

// The names of a list of fields.
template <typename Field, std::size_t N>
std::vector<const char*> namesOf(const Field (&fields)[N]) {
    // The pointers lead to string literals in the tables, which live as long as the program, so
    // the vector may be returned and kept.
    std::vector<const char*> names;
    for (const Field& field : fields)
        names.push_back(field.name);
    return names;
}

// The kind and the version first: a newer file may have other fields.
void checkJobKind(const ordered_json& json) {
    // Valid JSON such as 3 or [] ends here, with a clearer message than a missing "format" would
    // give.
    if (!json.is_object())
        throw FileRefusal("the file holds no JSON object");
    // The type is tested before get<std::string>(), which would throw on a number; the || chain
    // stops at the first failure.
    if (!json.contains("format") || !json.at("format").is_string() ||
        json.at("format").get<std::string>() != kJobFormat)
        refuse("format", std::string("must be \"") + kJobFormat + "\": this is no KEV2021 job");
    if (!json.contains("version"))
        throw FileRefusal("missing field \"version\"");
    const ordered_json& version = json.at("version");
    // 1.0 is a floating-point number to the parser and is refused like 0 or "1".
    if (!version.is_number_integer() || version.get<long long>() < 1)
        refuse("version", "must be a whole number from 1");
    // With kJobVersion at 1, a file of version 2 is told to use a newer program here, before
    // checkFields could call its new fields unknown.
    if (version.get<long long>() > kJobVersion)
        refuse("version", std::to_string(version.get<long long>()) +
                              " is newer than this program reads (" + std::to_string(kJobVersion) +
                              "): open it with a newer KEV2021");
}

// The records' texts and the factors they were last scaled by. The texts are read as a run
// reads them: a file is refused whole or not at all.
void readJobMotions(const ordered_json& motions, Job& job) {
    // The table's names are joined by five that it does not hold, because they are a flag, lists,
    // or texts that are written under a condition.
    std::vector<const char*> names = namesOf(kMotionFields);
    names.insert(names.end(), {"match", "matchTolerance", "matchIterations", "records", "factors"});
    // "suite" is required even when the records stand in the job itself; it is then an empty text.
    checkFields(motions, "motions", names, {"suite"});
    // `texts` refers into the job's optional, so what is read below lands in the job directly.
    // Resetting or emplacing the optional again would leave the reference dangling.
    MotionTexts& texts = job.site.motions.emplace();
    for (const MotionField& field : kMotionFields)
        texts.*field.member = text(motions, "motions", field.name, field.longest);
    // The records matched to the target, with the matching's texts; only a job that matches
    // has them.
    texts.match = flag(motions, "motions", "match");
    texts.matchTolerance = text(motions, "motions", "matchTolerance", 100);
    texts.matchIterations = text(motions, "motions", "matchIterations", 100);
    // The suite's rows where it has no file: records added one by one.
    if (motions.contains("records")) {
        const ordered_json& records = motions.at("records");
        if (!records.is_array())
            refuse("motions.records", "must be a list");
        for (const ordered_json& record : records) {
            checkFields(record, "motions.records", namesOf(kRecordFields), {"id", "file1"});
            MotionRecordTexts& row = texts.records.emplace_back();
            for (const auto& field : kRecordFields)
                row.*field.member = text(record, "motions.records", field.name, field.longest);
        }
        // The rows come from a suite file or from the job, not from both, so there is no question
        // which of them a run uses. An empty list beside a named suite passes.
        if (!texts.suite.empty() && !texts.records.empty())
            refuse("motions.records", "are for a suite with no file: \"suite\" must be empty");
        // The rows are judged together as a suite. For an empty list the result is ignored, and
        // readMotionTexts below has the say.
        if (const SuiteRead read = suiteOfRecordTexts(texts.records);
            !texts.records.empty() && !read.ok())
            refuse("motions.records", suiteErrorText(*read.error));
    }
    // Comes after the records are filled in, since it judges the motion texts as a whole.
    if (const MotionRead read = readMotionTexts(texts); read.refusal)
        refuse("motions", refusalText(*read.refusal, Language::English));
    // The factors are results of an earlier scaling, so a job that was never scaled may lack them;
    // motionFactors then stays empty.
    if (!motions.contains("factors"))
        return;
    const ordered_json& factors = motions.at("factors");
    if (!factors.is_array())
        refuse("motions.factors", "must be a list");
    for (const ordered_json& factor : factors) {
        checkFields(factor, "motions.factors", {"id", "factor"}, {"id", "factor"});
        const ordered_json& value = factor.at("factor");
        // Zero and negative factors are refused. is_number() guards the get<double>() calls here
        // and below.
        if (!value.is_number() || !(value.get<double>() > 0.0))
            refuse("motions.factors.factor", "must be a number above 0");
        job.motionFactors.push_back(
            {text(factor, "motions.factors", "id", 400), value.get<double>()});
    }
}

// Fills a default Job section by section and throws at the first fault, so the order of the
// sections decides which of several faults is reported. What is absent and optional keeps its
// default.
Job jobOfJson(const ordered_json& json) {
    checkJobKind(json);
    checkFields(json, "",
                {"format", "version", "program", "project", "site", "Tmax", "class", "risk",
                 "entered", "soil", "building", "grid", "mcer", "language", "motions"},
                {"format", "version", "site", "Tmax", "class"});
    Job job;
    job.program = text(json, "", "program", 200);
    if (json.contains("project")) {
        const ordered_json& project = json.at("project");
        checkFields(project, "project", namesOf(kProjectFields), {});
        for (const ProjectField& field : kProjectFields)
            job.print.project.*field.member = text(project, "project", field.name);
    }
    const ordered_json& site = json.at("site");
    // All three site texts may be absent and are then empty. They are kept as typed: whether "lon"
    // and "lat" are numbers is not tested here.
    checkFields(site, "site", namesOf(kSiteFields), {});
    for (const TextField& field : kSiteFields)
        job.site.*field.member = text(site, "site", field.name, field.longest);
    // Tmax is a text in the file, so "12" is taken and a bare 12 refused. Its range is checked at
    // the end of this function.
    job.site.tmaxText = text(json, "", "Tmax", 100);
    const std::string code = text(json, "", "class", 10);
    job.site.classIndex = jobClassIndex(code);
    if (job.site.classIndex < 0)
        refuse("class", "\"" + code + "\" is no site class (all, SA, SBC, SC, SD or SE)");
    // A null risk counts as none given, where text() alone would refuse it.
    if (json.contains("risk") && !json.at("risk").is_null()) {
        const std::string risk = text(json, "", "risk", 10);
        job.site.risk = riskCategoryFromText(risk);
        // The second test compares with the category's own name, so the file has one spelling for
        // each category whatever else the parser accepts. The first test guards the dereference.
        if (!job.site.risk || risk != riskCategoryName(*job.site.risk))
            refuse("risk", "\"" + risk + "\" is no risk category (I, II, III or IV)");
    }
    if (json.contains("entered")) {
        const ordered_json& entered = json.at("entered");
        // PGA is the one entered value that may be missing; it then stays an empty text, which the
        // message below allows.
        checkFields(entered, "entered", namesOf(kEnteredFields), {"Ss", "S1", "TL"});
        job.site.entered.emplace();
        for (const EnteredField& field : kEnteredFields)
            *job.site.entered.*field.member = text(entered, "entered", field.name, 100);
        if (!readEnteredValues(*job.site.entered))
            refuse("entered",
                   "the values must be numbers with a point: " + boundsText(kSsRange, "Ss") + ", " +
                       boundsText(kS1Range, "S1") + ", " + boundsText(kTLRange, "TL") + ", " +
                       boundsText(kPgaRange, "PGA") + " or empty");
    }
    if (json.contains("soil")) {
        const ordered_json& soil = json.at("soil");
        checkFields(soil, "soil", {"name", "log", "extendLastLayer"}, {"log"});
        // The braces are evaluated from left to right, so name, log and flag are checked in that
        // order.
        job.soil =
            JobSoil{text(soil, "soil", "name", 400), text(soil, "soil", "log", kJobSoilLogBytes),
                    flag(soil, "soil", "extendLastLayer")};
        // This tests that the log can be read, not that it can be classified. classifyJobSoil may
        // still refuse the log when a run is prepared.
        const SoilLogRead log = readSoilLog(job.soil->log);
        if (!log.ok())
            refuse("soil.log", log.error);
    }
    if (json.contains("building"))
        job.site.building = buildingOfJson(json.at("building"));
    if (json.contains("grid")) {
        const ordered_json& grid = json.at("grid");
        checkFields(grid, "grid", {"name", "digest"}, {"name", "digest"});
        job.gridName = text(grid, "grid", "name", 200);
        job.gridDigest = text(grid, "grid", "digest", 64);
        // text() has refused a digest above 64 bytes, so this catches shorter ones. Lower case
        // matters because gridMismatchMessage compares digests character by character.
        bool hex = job.gridDigest.size() == 64;
        for (const char c : job.gridDigest)
            hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        if (!hex)
            refuse("grid.digest", "must be the grid's SHA-256: 64 hex digits, lower case");
    }
    if (json.contains("motions"))
        readJobMotions(json.at("motions"), job);
    job.mcer = flag(json, "", "mcer");
    if (json.contains("language")) {
        const std::string language = text(json, "", "language", 10);
        if (language != "id" && language != "en")
            refuse("language", "\"" + language + "\" is neither id nor en");
        // Without a "language" field the default of ProjectPrint stands.
        job.print.language =
            language == "en" ? ReportLanguage::English : ReportLanguage::Indonesian;
    }
    // The run refuses a Tmax out of range too, but a file is refused whole or not at all.
    if (!readTmax(job.site.tmaxText))
        refuse("Tmax",
               "\"" + job.site.tmaxText + "\" is no number " + rangeText(kTmaxRange) + " seconds");
    return job;
}

} // namespace

// Searches by asking jobClassCode for each index, so the two directions cannot disagree. "SC"
// gives 3.
int jobClassIndex(std::string_view code) {
    for (int i = kAllClasses; i <= kClassSE; ++i)
        if (code == jobClassCode(i))
            return i;
    return -1;
}

// An index that is neither kAllClasses nor a computed class gives an empty view, which jobFileText
// replaces by "all".
std::string_view jobClassCode(int classIndex) {
    if (classIndex == kAllClasses)
        return siteClass(kAllClasses).aliases[0]; // "all"
    return isComputedClass(classIndex) ? siteClass(classIndex).code : std::string_view();
}

// ordered_json keeps the order of insertion, so the assignments below set the order of the fields
// in the file. Parts the job does not have are left out, and the reader takes their absence as
// unset.
std::string jobFileText(const Job& job) {
    ordered_json json;
    json["format"] = kJobFormat;
    json["version"] = kJobVersion;
    // The program now writing is named, not job.program, which tells who wrote the file that was
    // read.
    json["program"] = std::string(kProgramName) + ' ' + kVersion;
    ordered_json project = ordered_json::object();
    for (const ProjectField& field : kProjectFields)
        project[field.name] = job.print.project.*field.member;
    json["project"] = std::move(project);
    ordered_json site = ordered_json::object();
    for (const TextField& field : kSiteFields)
        site[field.name] = job.site.*field.member;
    json["site"] = std::move(site);
    json["Tmax"] = job.site.tmaxText;
    const std::string_view code = jobClassCode(job.site.classIndex);
    // The reader requires a known class, so an index without a code is written as "all" and not as
    // an empty text.
    json["class"] = std::string(code.empty() ? jobClassCode(kAllClasses) : code);
    if (job.site.risk)
        json["risk"] = std::string(riskCategoryName(*job.site.risk));
    if (job.site.entered) {
        ordered_json entered = ordered_json::object();
        for (const EnteredField& field : kEnteredFields)
            entered[field.name] = *job.site.entered.*field.member;
        json["entered"] = std::move(entered);
    }
    // nlohmann takes a braced list of pairs whose first parts are texts as an object, not as an
    // array.
    if (job.soil)
        json["soil"] = {{"name", job.soil->name},
                        {"log", job.soil->log},
                        {"extendLastLayer", job.soil->extendLastLayer}};
    if (job.site.building)
        json["building"] = buildingToJson(*job.site.building);
    // The digest decides: a job with entered values has none, and the reader wants both name and
    // digest wherever "grid" stands.
    if (!job.gridDigest.empty())
        json["grid"] = {{"name", job.gridName}, {"digest", job.gridDigest}};
    if (job.site.motions) {
        ordered_json motions = ordered_json::object();
        for (const MotionField& field : kMotionFields)
            motions[field.name] = (*job.site.motions).*field.member;
        // Without matching the three fields are left out, and the reader gives back false and two
        // empty texts.
        if (job.site.motions->match) {
            motions["match"] = true;
            motions["matchTolerance"] = job.site.motions->matchTolerance;
            motions["matchIterations"] = job.site.motions->matchIterations;
        }
        if (!job.site.motions->records.empty()) {
            ordered_json records = ordered_json::array();
            for (const MotionRecordTexts& row : job.site.motions->records) {
                ordered_json record = ordered_json::object();
                for (const auto& field : kRecordFields)
                    record[field.name] = row.*field.member;
                records.push_back(std::move(record));
            }
            motions["records"] = std::move(records);
        }
        // The factors travel inside "motions", as a list that may be empty; a job without motions
        // writes none.
        ordered_json factors = ordered_json::array();
        for (const MotionFactor& factor : job.motionFactors)
            factors.push_back({{"id", factor.id}, {"factor", factor.factor}});
        motions["factors"] = std::move(factors);
        json["motions"] = std::move(motions);
    }
    json["mcer"] = job.mcer;
    json["language"] = job.print.language == ReportLanguage::English ? "en" : "id";
    // Indents by two and leaves UTF-8 unescaped. The replace handler puts U+FFFD for bytes that
    // are not valid UTF-8, where nlohmann's default would throw in the middle of saving.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

// The first try block covers text that is no JSON, the second JSON that is no acceptable job.
// Either a job is set or an error, not both.
JobRead readJobFile(std::string_view text) {
    JobRead read;
    ordered_json json;
    try {
        json = ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        // nlohmann's text names the byte where the JSON went wrong.
        std::string what = error.what();
        if (const std::size_t at = what.find("] "); at != std::string::npos)
            what.erase(0, at + 2);
        read.error = "not a JSON file: " + what;
        return read;
    }
    try {
        // The assignment happens after jobOfJson has returned, so a refusal halfway leaves
        // read.job empty.
        read.job = jobOfJson(json);
    } catch (const FileRefusal& refusal) {
        read.error = refusal.what();
    } catch (const nlohmann::json::exception& error) {
        read.error = error.what();
    }
    return read;
}

std::string jobSoilRefusal(const JobSoil& soil) {
    // The file holds the log as UTF-8, and the reader measures it so.
    std::size_t bytes = 0;
    // The cast is needed where char is signed: a byte such as 0xE9 would be negative there and
    // count as one. 1,000,000 bytes below 0x80 and 50,000 others count as 1,100,000, above the
    // limit of 1,048,576.
    for (const char c : soil.log)
        bytes += static_cast<unsigned char>(c) < 0x80 ? 1 : 2;
    if (bytes <= kJobSoilLogBytes)
        return {};
    return "the soil log " + soil.name + " is " + std::to_string(bytes) +
           " bytes long in a job file, longer than the " + std::to_string(kJobSoilLogBytes) +
           " bytes a job holds";
}

// The soil log goes first so that an overlong one is reported by name and size, not by the
// reader's general message. The rest is a full write and read in memory, which costs as much as
// both.
std::string jobSaveRefusal(const Job& job) {
    if (job.soil)
        if (std::string refusal = jobSoilRefusal(*job.soil); !refusal.empty())
            return refusal;
    // The reader's own limits, checked by reading the file that would be written.
    return readJobFile(jobFileText(job)).error;
}

// `error` is written on failure alone, so callers go by the returned optional. The layers are
// moved into the classification, and `log` must not be used for them afterwards.
std::optional<SoilClassSource> classifyJobSoil(const JobSoil& soil, std::string& error) {
    SoilLogRead log = readSoilLog(soil.log);
    if (!log.ok()) {
        error = "soil.log: " + log.error;
        return std::nullopt;
    }
    SoilClassification classification =
        classifySoilLog(std::move(log.layers), soil.extendLastLayer);
    if (!classification.ok()) {
        error = "soil.log: " + classification.refusal;
        return std::nullopt;
    }
    return SoilClassSource{soil.name, std::move(classification)};
}

std::optional<SiteRequest> jobRunRequest(const Job& job, const GridIdentity& grid,
                                         std::string& error) {
    SiteRequest request;
    // The cast assigns the typed part of the request alone and leaves its grid, soil and print to
    // be set below.
    static_cast<SiteTexts&>(request) = job.site;
    request.grid = grid;
    if (job.soil) {
        request.soil = classifyJobSoil(*job.soil, error);
        if (!request.soil)
            return std::nullopt;
        // The class found from the log replaces the typed one, so this has to follow the copy of
        // job.site.
        request.classIndex = request.soil->classification.Kelas;
    }
    static_cast<ProjectPrint&>(request.print) = job.print;
    // withProject lies outside the ProjectPrint part copied above and is set separately.
    request.print.withProject = true;
    return request;
}

// Both assignments from the request keep just the base part that a job stores. Levels are
// rewritten in the form the reader produces, so that they compare equal after a save and a read.
// motionFactors and program are left empty here.
Job jobOfRequest(const SiteRequest& request, const std::optional<JobSoil>& soil, bool mcer) {
    Job job;
    job.site = request;
    job.print = request.print;
    if (job.site.classIndex < 0)
        job.site.classIndex = kAllClasses;
    job.soil = soil;
    // The job keeps the building's levels as its file writes them.
    if (job.site.building)
        if (const BuildingRead levels = readBuildingCsv(job.site.building->levels); levels.ok())
            job.site.building->levels = buildingCsvText(levels.building);
    // Entered values do not come from a grid. The empty name and digest keep "grid" out of the
    // file and gridMismatchMessage silent.
    if (!request.entered) {
        job.gridName = request.grid.name;
        job.gridDigest = request.grid.digestHex;
    }
    job.mcer = mcer;
    return job;
}

// Digests alone are compared, so the same grid under another name raises no message.
std::string gridMismatchMessage(const Job& job, const GridIdentity& grid) {
    if (job.site.entered || job.gridDigest.empty() || job.gridDigest == grid.digestHex)
        return {};
    // Wraps the saved name and digest so that shortDigest shortens both digests in the same way.
    GridIdentity saved;
    saved.name = job.gridName;
    saved.digestHex = job.gridDigest;
    return "the job was saved with the hazard grid " + job.gridName + " (digest " +
           shortDigest(saved) + "); this run uses the hazard grid " + grid.name + " (digest " +
           shortDigest(grid) + "): its values may differ from the job's.";
}

} // namespace kev
