/*
 * Holds the fixed words of the printed report in its two languages, and answers where each value
 * in it comes from. A value's source is either a clause or table of a standard, found by its id in
 * a constant table, or, for hazard values, the grid or the user named by the request. The
 * site-class names, project labels and notice are chosen by the same language switch. Apart from
 * the project labels, built on first use, the words are compile-time constants, so callers may
 * keep references to them.
 */
#include "results/ReportSources.h"

#include "data/IntegritySums.h"
#include "results/Report.h"
#include "seismic/SiteClass.h"

#include <array>

namespace kev {

namespace {

struct SourceRow {
    // An id should have one row only, as valueSource stops at the first match.
    ValueId id;
    const char* indonesian;
    const char* english;
};

// The references of the report's values, beside the values they label. Hazard values name their
// grid, or the user, instead (valueSource).
constexpr std::array kValueSources = {
    SourceRow{ValueId::FPGA, "ASCE 7-16 Tabel 11.8-1", "ASCE 7-16 Table 11.8-1"},
    SourceRow{ValueId::PGAm, "ASCE 7-16 Pers. 11.8-1", "ASCE 7-16 Eq. 11.8-1"},
    SourceRow{ValueId::Fa, "SNI 1726:2019 Tabel 6", "SNI 1726:2019 Table 6"},
    SourceRow{ValueId::Fv, "SNI 1726:2019 Tabel 7", "SNI 1726:2019 Table 7"},
    SourceRow{ValueId::SMS, "SNI 1726:2019 Pasal 6.2", "SNI 1726:2019 clause 6.2"},
    SourceRow{ValueId::SM1, "SNI 1726:2019 Pasal 6.2", "SNI 1726:2019 clause 6.2"},
    SourceRow{ValueId::SDS, "SNI 1726:2019 Pasal 6.3", "SNI 1726:2019 clause 6.3"},
    SourceRow{ValueId::SD1, "SNI 1726:2019 Pasal 6.3", "SNI 1726:2019 clause 6.3"},
    SourceRow{ValueId::T0, "SNI 1726:2019 Pasal 6.4", "SNI 1726:2019 clause 6.4"},
    SourceRow{ValueId::Ts, "SNI 1726:2019 Pasal 6.4", "SNI 1726:2019 clause 6.4"},
    SourceRow{ValueId::Curve, "SNI 1726:2019 Pasal 6.4", "SNI 1726:2019 clause 6.4"},
    SourceRow{ValueId::Risk, "SNI 1726:2019 Tabel 3", "SNI 1726:2019 Table 3"},
    SourceRow{ValueId::Ie, "SNI 1726:2019 Tabel 4", "SNI 1726:2019 Table 4"},
    SourceRow{ValueId::KdsSds, "SNI 1726:2019 Pasal 6.5, Tabel 8",
              "SNI 1726:2019 clause 6.5, Table 8"},
    SourceRow{ValueId::KdsSd1, "SNI 1726:2019 Pasal 6.5, Tabel 9",
              "SNI 1726:2019 clause 6.5, Table 9"},
    SourceRow{ValueId::Kds, "SNI 1726:2019 Pasal 6.5", "SNI 1726:2019 clause 6.5"},
};

// TL is among them because it comes with the site's hazard values, whereas T0 and Ts have clauses
// in the table above. These ids have no row there, so valueSource must ask this first.
bool isHazardValue(ValueId id) {
    return id == ValueId::PGA || id == ValueId::Ss || id == ValueId::S1 || id == ValueId::CRs ||
           id == ValueId::CR1 || id == ValueId::TL;
}

// The texts fill ReportWords by position, so their order must be that of its fields, and swapping
// two would put a wrong label in print. The spaces inside the quotes count: "Kelas Situs " is
// joined directly to the class name. The five category labels are also the text report's, whatever
// the PDF's language, and there they must fit 20 characters; the longest, "Faktor Keutamaan Ie",
// has 19.
constexpr ReportWords kIndonesian = {
    "Spektrum respons desain, SNI 1726:2019",
    "Proyek",
    "Lokasi",
    "Nama tempat",
    "Bujur",
    "Lintang",
    "Kelas dari log tanah",
    "Batuan dasar",
    "Kelas Situs ",
    "Kategori Desain Seismik (KDS)",
    "Titik spektrum",
    " (lanjutan)",
    "T (detik)",
    "Sa (g)",
    "Kelas situs dari log tanah",
    "Sumber",
    "Redaman 5 %. Percepatan dalam g (percepatan gravitasi), periode dalam detik.",
    "detik",
    "tidak diberikan",
    "tidak berlaku",
    "Peta lokasi",
    "Pengesahan",
    "Dibuat oleh",
    "Diperiksa oleh",
    "Tanda tangan dan tanggal",
    "No. registrasi",
    {"Kategori Risiko", "Faktor Keutamaan Ie", "KDS dari SDS", "KDS dari SD1", "KDS"},
    "Spektral Percepatan (g)",
    "Lokasi :",
};

// The same positions as kIndonesian: a text added to one must be added to the other at the same
// place. The category labels here reach the printed sheet only, since the text report takes the
// Indonesian ones.
constexpr ReportWords kEnglish = {
    "Design response spectrum, SNI 1726:2019",
    "Project",
    "Site",
    "Place",
    "Longitude",
    "Latitude",
    "Class from the soil log",
    "Bedrock",
    "Site class ",
    "Seismic design category (KDS)",
    "Spectrum points",
    " (continued)",
    "T (s)",
    "Sa (g)",
    "Site class from the soil log",
    "Source",
    "Damping 5 %. Accelerations in g (the acceleration of gravity), periods in seconds.",
    "s",
    "not given",
    "not applicable",
    "Site map",
    "Approval",
    "Prepared by",
    "Checked by",
    "Signature and date",
    "Registration no.",
    {"Risk category", "Importance factor Ie", "KDS from SDS", "KDS from SD1", "KDS"},
    "Spectral Acceleration (g)",
    "Site:",
};

} // namespace

std::string valueSource(ValueId id, const SiteRequest& request, ReportLanguage language) {
    const bool english = language == ReportLanguage::English;
    if (isHazardValue(id)) {
        // Entered values are asked for first, because the request still has a grid identity that
        // would otherwise be named as their source.
        if (request.entered)
            return english ? "entered by the user" : "dimasukkan pengguna";
        // The shipped grid by what it is, an installed one by the name it was installed under.
        if (request.grid.name == kShippedGridName) {
            if (request.grid.demonstration)
                return english ? "demonstration grid" : "grid demonstrasi";
            return english ? "shipped hazard grid" : "grid bahaya bawaan";
        }
        // The digest is left out here, unlike in dataSourceName; the printed notice gives it for
        // an installed grid. The brackets are needed because + binds tighter than the choice of
        // words.
        return (english ? "hazard grid " : "grid bahaya ") + request.grid.name;
    }
    for (const SourceRow& row : kValueSources)
        if (row.id == id)
            return english ? row.english : row.indonesian;
    // An id that is neither a hazard value nor in the table gives an empty source and no error, so
    // a new ValueId needs a row above to be given its reference.
    return {};
}

// Gives the table's rows in their order, with the Indonesian wording. Hazard values are absent
// because their source depends on the request.
std::vector<std::pair<ValueId, std::string>> fixedValueSources() {
    std::vector<std::pair<ValueId, std::string>> rows;
    for (const SourceRow& row : kValueSources)
        rows.emplace_back(row.id, row.indonesian);
    return rows;
}

const ReportWords& reportWords(ReportLanguage language) {
    // Anything other than English gets the Indonesian words, here and in the other choices by
    // language. A third language would need a branch in each of them.
    return language == ReportLanguage::English ? kEnglish : kIndonesian;
}

// The view returned owns no text; the sheet copies it into strings of its own.
std::string_view siteClassName(int Kelas, ReportLanguage language) {
    const SiteClassFacts& facts = siteClass(Kelas);
    return language == ReportLanguage::English ? facts.englishItem : facts.item;
}

std::string_view siteClassLegend(int Kelas, ReportLanguage language) {
    const SiteClassFacts& facts = siteClass(Kelas);
    return language == ReportLanguage::English ? facts.englishLegend : facts.legend;
}

const std::vector<ProjectFieldLabel>& projectFieldLabels() {
    // The order here is the order of the rows in the project block. A field added to ProjectBlock
    // is not printed until it has an entry here. The list is built on the first call and shared by
    // later ones, so the reference stays valid.
    static const std::vector<ProjectFieldLabel> labels = {
        {&ProjectBlock::name, "Nama proyek", "Project"},
        {&ProjectBlock::buildingUse, "Fungsi bangunan", "Building use"},
        {&ProjectBlock::address, "Alamat", "Address"},
        {&ProjectBlock::owner, "Pemilik", "Owner"},
        {&ProjectBlock::engineer, "Perencana", "Engineer"},
        {&ProjectBlock::engineerRegistration, "No. registrasi perencana",
         "Engineer's registration no."},
        {&ProjectBlock::checker, "Pemeriksa", "Checker"},
        {&ProjectBlock::documentNumber, "No. dokumen", "Document no."},
        {&ProjectBlock::date, "Tanggal", "Date"},
        {&ProjectBlock::note, "Catatan", "Note"},
    };
    return labels;
}

// The printed notice in the report's language. English hands over to runNotice, so that text has
// one wording; the Indonesian sentences below are kept here and have to be changed by hand
// alongside it.
std::string reportNotice(const SiteRequest& request, ReportLanguage language) {
    if (language == ReportLanguage::English)
        return runNotice(request);
    if (request.entered)
        return "Nilai bahaya dimasukkan oleh pengguna, tidak dibaca dari grid bahaya.";
    const GridIdentity& grid = request.grid;
    const bool shipped = grid.name == kShippedGridName;
    // The leading space belongs to the name, so the sentences close up when it is empty: the
    // shipped grid gives "DEMONSTRASI, bukan", while an installed grid X gives "DEMONSTRASI X
    // (digest ...), bukan".
    const std::string named =
        shipped ? std::string() : " " + grid.name + " (digest " + shortDigest(grid) + ")";
    // This must come before the test for the shipped grid, or a shipped demonstration grid would
    // be printed with the ordinary design notice.
    if (grid.demonstration)
        return "Grid bahaya DEMONSTRASI" + named +
               ", bukan peta bahaya nasional: bukan untuk desain.";
    if (shipped)
        return "Spektrum respons desain menurut SNI 1726:2019; periksa setiap nilai sebelum "
               "dipakai.";
    return "Nilai bahaya dari grid bahaya" + named + "; periksa setiap nilai sebelum dipakai.";
}

} // namespace kev
