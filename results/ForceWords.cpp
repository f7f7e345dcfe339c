/*
 * Holds the fixed words of the lateral forces in Indonesian and English and the clause or table of
 * two standards for each value. Labels are handed out as a reference to one whole table per
 * language, while a source is put together on request from a row of kForceSources. Nothing here
 * changes at run time, so the outputs share the tables without copying them.
 */
#include "results/ForceWords.h"

#include <array>
#include <cstddef>

namespace kev {

namespace {

// Rows are found by id, so their order is free. The start of `sni` steers the wording: "Tabel"
// marks a table, and anything else is printed as a clause. `asce` is printed unchanged in both
// languages, so it carries its own "Table".
struct ForceSource {
    ForceValueId id;
    const char* sni;  // the clause or table of SNI 1726:2019
    const char* asce; // the same of ASCE 7-16, which SNI 1726:2019 section 7 follows
};

// Each value's clause or table in both standards, as they number them.
constexpr std::array kForceSources = {
    ForceSource{ForceValueId::System, "Tabel 12", "Table 12.2-1"},
    ForceSource{ForceValueId::Limit, "Tabel 12", "Table 12.2-1"},
    ForceSource{ForceValueId::Ct, "Tabel 18", "Table 12.8-2"},
    ForceSource{ForceValueId::Ta, "7.8.2.1", "12.8.2.1"},
    ForceSource{ForceValueId::TaStories, "7.8.2.1", "12.8.2.1"},
    ForceSource{ForceValueId::Cu, "Tabel 17", "Table 12.8-1"},
    ForceSource{ForceValueId::T, "7.8.2", "12.8.2"},
    ForceSource{ForceValueId::Cs, "7.8.1.1", "12.8.1.1"},
    ForceSource{ForceValueId::V, "7.8.1", "12.8.1"},
    ForceSource{ForceValueId::K, "7.8.3", "12.8.3"},
    ForceSource{ForceValueId::Cvx, "7.8.3", "12.8.3"},
    ForceSource{ForceValueId::Vx, "7.8.4", "12.8.4"},
    ForceSource{ForceValueId::Mx, "7.8.5", "12.8.5"},
    ForceSource{ForceValueId::Ev, "7.4.2.2", "12.4.2.2"},
    ForceSource{ForceValueId::Procedure, "Tabel 16", "Table 12.6-1"},
    ForceSource{ForceValueId::RsaScale, "7.9.1.4.1", "12.9.1.4.1"},
    ForceSource{ForceValueId::Ie, "Tabel 4", "Table 1.5-2"},
    ForceSource{ForceValueId::Category, "6.5", "11.6"},
};

// The strings fill the fields of ForceWords by position. As nearly all are plain pointers, one
// left out or swapped still compiles and puts later labels in the wrong place; a new field needs
// its words at the same position in both tables. Labels that end in a space, such as "Arah ", are
// followed directly by a letter.
constexpr ForceWords kIndonesian = {
    "Gaya lateral ekivalen",
    "Arah ",
    "Sistem struktur",
    "Batas tinggi struktur, KDS B C D E F",
    "TB (tidak dibatasi)",
    "TI (tidak diizinkan)",
    "diizinkan untuk KDS ",
    "TIDAK DIIZINKAN untuk KDS ",
    "hn melampaui batas",
    "Kategori desain seismik",
    "Faktor keutamaan Ie",
    "Tinggi struktur hn",
    "Berat seismik efektif W",
    "Periode yang dipakai T",
    "T = Ta (tanpa periode dari analisis)",
    "T = periode dari analisis",
    "T = Cu Ta (periode dari analisis melampaui Cu Ta)",
    "Ta = 0,1 N (rangka pemikul momen, N <= 12, tinggi tingkat >= 3 m)",
    {"Ta = 0,1 N tidak dipakai: sistem bukan rangka pemikul momen",
     "Ta = 0,1 N tidak dipakai: lebih dari 12 tingkat",
     "Ta = 0,1 N tidak dipakai: ada tinggi tingkat kurang dari 3 m"},
    "Cu di antara baris tabel diinterpolasi linear terhadap SD1",
    "menentukan",
    "Gaya geser dasar V",
    "Eksponen distribusi k",
    "Pengaruh beban gempa vertikal Ev = 0,2 SDS D",
    "Prosedur gaya lateral ekivalen",
    "diizinkan untuk KDS B dan C",
    "syarat struktur beraturan: T < 3,5 Ts",
    "terpenuhi",
    "TIDAK terpenuhi",
    "keberaturan struktur dinyatakan oleh perencana",
    "Gaya geser dasar analisis ragam Vt",
    "Faktor skala ke 100 % V",
    "Distribusi gaya gempa per tingkat",
    "Tingkat",
    "Elevasi (m)",
    "Berat (kN)",
    "Gaya tingkat Fx dan geser tingkat Vx",
    "Fx (kN)",
    "Vx (kN)",
    "(sama dengan X)",
};

// Same order as the Indonesian table, with the three storyBars in their own braces. Numbers within
// the sentences are written the way of the language, 0.1 here and 0,1 there.
constexpr ForceWords kEnglish = {
    "Equivalent lateral forces",
    "Direction ",
    "Structural system",
    "Structural height limit, SDC B C D E F",
    "NL (not limited)",
    "NP (not permitted)",
    "permitted in SDC ",
    "not permitted in SDC ",
    "hn above the limit",
    "Seismic design category",
    "Importance factor Ie",
    "Structural height hn",
    "Effective seismic weight W",
    "Period used T",
    "T = Ta (no period from an analysis)",
    "T = period from the analysis",
    "T = Cu Ta (the analysis period is above Cu Ta)",
    "Ta = 0.1 N (moment frames, N <= 12, story heights >= 3 m)",
    {"Ta = 0.1 N not taken: the system is no moment frame",
     "Ta = 0.1 N not taken: more than 12 stories", "Ta = 0.1 N not taken: a story below 3 m"},
    "Cu between the rows of its table is interpolated linearly in SD1",
    "governs",
    "Seismic base shear V",
    "Distribution exponent k",
    "Vertical seismic load effect Ev = 0.2 SDS D",
    "Equivalent lateral force procedure",
    "permitted in SDC B and C",
    "condition for regular structures: T < 3.5 Ts",
    "met",
    "NOT met",
    "the regularity of the structure is the engineer's to state",
    "Base shear of the modal analysis Vt",
    "Scale factor to 100 % of V",
    "Vertical distribution of seismic forces",
    "Level",
    "Elevation (m)",
    "Weight (kN)",
    "Story forces Fx and story shears Vx",
    "Fx (kN)",
    "Vx (kN)",
    "(same as X)",
};

} // namespace

// System gives "SNI 1726:2019 Table 12; ASCE 7-16 Table 12.2-1" in English and keeps "Tabel 12" in
// Indonesian. Category gives "SNI 1726:2019 clause 6.5; ASCE 7-16 11.6", with "Pasal" for "clause"
// in Indonesian.
std::string forceValueSource(ForceValueId id, Language language) {
    for (const ForceSource& row : kForceSources) {
        if (row.id != id)
            continue;
        const std::string sni = row.sni;
        // Searching backwards from position 0 can match at the very start only, which makes this a
        // test of the prefix. The 5 below is the length of "Tabel", so the space and the number
        // are kept.
        const bool table = sni.rfind("Tabel", 0) == 0;
        const std::string sniText =
            table && language == Language::English ? "Table" + sni.substr(5) : sni;
        const char* clause = language == Language::English ? "clause " : "Pasal ";
        return std::string("SNI 1726:2019 ") + (table ? "" : clause) + sniText + "; ASCE 7-16 " +
               row.asce;
    }
    // An id without a row gives an empty text, so a new ForceValueId shows no source until it has
    // one.
    return {};
}

// The reference stays valid for the whole run of the program. Any language other than English gets
// the Indonesian words.
const ForceWords& forceWords(Language language) {
    return language == Language::English ? kEnglish : kIndonesian;
}

} // namespace kev
