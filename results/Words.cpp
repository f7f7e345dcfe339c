/*
 * Holds the Indonesian and English wording of refusals, record suites and spectral matching, and
 * fills its numbered placeholders. For a refusal the whole path runs here: the code picks the
 * sentence from the language's table, refusalArguments supplies the texts for that code, and
 * fillWords puts them in. For suites and matching the caller gets the language's table by
 * reference and the words still carry their placeholders. The tables are constant and tied to
 * their codes or fields by position alone, so both languages have to change together.
 */
#include "results/Words.h"

#include "data/Format.h"
#include "results/InputRanges.h"
#include "results/MotionsRequest.h"
#include "seismic/SiteClass.h"

#include <array>
#include <cmath>
#include <string_view>

namespace kev {

namespace {

using RefusalWords = std::array<std::string_view, kRefusalCodeCount>;

// The words of each code, in the codes' order; "{n}" stands for the code's nth argument
// (refusalArguments).
constexpr RefusalWords kIndonesianRefusals = {
    "Kelas F memerlukan Site Specific Analysis.",
    "Tmax harus berupa angka di atas {1}, sampai {2} detik.",
    "Nilai hazard harus berupa angka desimal dengan titik: {1}, {2}, {3}, dan {4} atau "
    "dikosongkan.",
    "Bujur dan lintang harus berupa angka desimal, misalnya 106.8167 dan -6.1750.",
    "Koordinat terpilih di luar jangkauan grid hazard: bujur 94 sampai di bawah 142, lintang di "
    "atas -12 sampai di bawah 8 derajat.",
    "TL ({1} s) lebih kecil daripada Ts ({2} s) kelas situs {3}; spektrum desain memerlukan "
    "TL >= Ts. Periksa nilai TL.",
    "Rekaman gempa memerlukan periode bangunan T atau rentang periode, salah satunya.",
    "Periode bangunan harus angka {1}.",
    "Rentang periode adalah dua periode A,B dengan A < B, masing-masing {1}.",
    "Periode tambahan adalah daftar angka dipisah koma, masing-masing {1}, paling banyak {2}.",
    "Redaman harus angka {1}.",
    "Format rekaman adalah at2, column atau time-value.",
    "Rekaman gempa diskalakan ke spektrum MCER satu kelas situs: pilih satu kelas.",
    "Toleransi pencocokan harus angka {1}.",
    "Batas iterasi pencocokan harus bilangan bulat {1} sampai {2}.",
};

// Entries are found by the code's number, so a new code needs its sentence at the same position in
// both tables. A sentence left out at the end still compiles and gives an empty text. Adjacent
// literals join into one entry, so a lost comma merges two sentences and shifts those after it. A
// sentence may use fewer placeholders than there are arguments; the unused ones are simply
// dropped.
constexpr RefusalWords kEnglishRefusals = {
    "Site class SF needs a site-specific analysis: no design spectrum is computed for it.",
    "Tmax must be a number above {1}, up to {2} seconds.",
    "Hazard values must be decimal numbers with a point: {1}, {2}, {3}, and {4} or left empty.",
    "Longitude and latitude must be decimal numbers with a point, for example 106.8167 and "
    "-6.1750.",
    "Selected Coordinate is out of range.",
    "TL ({1} s) is below Ts ({2} s) of site class {3}; the design spectrum needs TL >= Ts. Check "
    "the value of TL.",
    "Ground-motion records need the building's period T or a period range, one of the two.",
    "The building's period must be a number {1}.",
    "The period range is two periods A,B with A < B, each {1}.",
    "Extra periods are a list of numbers separated by commas, each {1}, at most {2}.",
    "The damping must be a number {1}.",
    "The records' format is at2, column or time-value.",
    "Ground-motion records are scaled to the MCER spectrum of one site class: choose one class.",
    "The matching's tolerance must be a number {1}.",
    "The matching's iteration limit must be a whole number from {1} to {2}.",
};

// The texts that fill a code's words, the same in every language: the ranges a value must lie
// in, or the refusal's own values.
std::vector<std::string> refusalArguments(const Refusal& refusal) {
    // A refusal that carries fewer values than its sentence needs yields NaN here instead of a
    // read past the end of the vector.
    const auto value = [&](std::size_t i) {
        return i < refusal.values.size() ? refusal.values[i] : std::nan("");
    };
    switch (refusal.code) {
    case RefusalCode::TmaxOutOfRange:
        return {formatShortest(kTmaxRange.low), formatShortest(kTmaxRange.high)};
    case RefusalCode::EnteredOutOfRange:
        // The order here fixes the numbers in the sentence: {1} is Ss, {2} S1, {3} TL and {4} PGA.
        return {boundsText(kSsRange, "Ss"), boundsText(kS1Range, "S1"), boundsText(kTLRange, "TL"),
                boundsText(kPgaRange, "PGA")};
    case RefusalCode::TLBelowTs: {
        constexpr int kShownDecimals = 3; // Ts as the report shows it
        const double Kelas = value(2);
        // The class travels as a double among the refusal's values, so it is checked before the
        // cast: converting NaN to int is undefined, and siteClass is to be asked for computed
        // classes alone. A missing value is NaN, fails the first comparison and shows as "?"; 2.5
        // passes both bounds but differs from its truncation, 2, and shows as "?" too.
        const bool computed = Kelas >= kClassSA && Kelas <= kClassSE && Kelas == std::trunc(Kelas);
        // The values are read in the order TL, Ts, class. Ts is brought to the report's decimals
        // first, so that the message and the report name the same number.
        return {formatShortest(value(0)), formatShortest(valueAsShown(value(1), kShownDecimals)),
                computed ? std::string(siteClass(static_cast<int>(Kelas)).code) : "?"};
    }
    case RefusalCode::MotionPeriodOutOfRange:
        return {boundsText(kMotionPeriodRange, "T")};
    case RefusalCode::MotionRangeBad:
        return {boundsText(kMotionRangeEnd, "T")};
    case RefusalCode::MotionPeriodsBad:
        // Two different things fill this sentence: {1} is the range each period must lie in, {2}
        // the number of periods allowed.
        return {boundsText(kMotionRangeEnd, "T"), formatInt(kMostExtraPeriods, 0)};
    case RefusalCode::MotionDampingOutOfRange:
        return {boundsText(kDampingRange, "damping")};
    case RefusalCode::MotionMatchToleranceOutOfRange:
        return {boundsText(kMatchToleranceRange, "tolerance")};
    case RefusalCode::MotionMatchIterationsOutOfRange:
        return {formatShortest(kMatchIterationsRange.low),
                formatShortest(kMatchIterationsRange.high)};
    // The sentences of these codes have no placeholders in either language. They are listed
    // instead of being left to a default label, so that a compiler that warns about unhandled
    // enumerators points here when a code is added.
    case RefusalCode::MotionPeriodOrRange:
    case RefusalCode::MotionRecordFormatUnknown:
    case RefusalCode::MotionsNeedOneClass:
    case RefusalCode::ClassSF:
    case RefusalCode::CoordinateNotNumber:
    case RefusalCode::SiteOutsideGrid:
        break;
    }
    return {};
}

// The words of a suite of records; "{n}" as in the refusals.
constexpr MotionWords kIndonesianMotions = {
    "Rekaman Gempa",
    "Spektrum rekaman gempa terhadap target MCER",
    "rekaman, diskalakan",
    "rekaman, dicocokkan",
    "rata-rata",
    "target MCER",
    "{1} % target",
    "rentang periode",
    "id",
    "berkas",
    "dt (detik)",
    "durasi (detik)",
    "PGA terskala (g)",
    "faktor",
    "Target: spektrum MCER kelas situs {1}",
    "Tmax dinaikkan dari {1} ke {2} detik agar target mencakup rentang dan periode tambahan",
    "Rentang periode: {1} sampai {2} detik",
    "dari T = {1} detik: {2} T sampai {3} T",
    "Redaman {1} %",
    "Rasio terendah rata-rata terhadap target dalam rentang: {1} pada T = {2} detik",
    "Suite berisi {1} rekaman, {2} di antaranya berpasangan; ASCE 7-16 16.2.2 meminta {3}.",
    "Semua faktor dikalikan {1} agar rata-rata mencapai 90 % target pada titik terendahnya",
    "Aturan",
    "analisis riwayat waktu menurut ASCE 7-16 pasal 16",
    "target: spektrum MCER situs",
    "paling sedikit 11 pasang rekaman",
    "rentang periode 0.2 T sampai 2.0 T",
    "satu faktor untuk kedua komponen sepasang: RotD100-nya didekatkan ke target (selisih kuadrat "
    "logaritma terkecil) dalam batas scale_min dan scale_max",
    "rata-rata spektrum yang diskalakan tidak di bawah 90 % target dalam rentang periode",
    "Faktor sendiri {1} tertahan pada {2}-nya.",
    "Faktor bersama membawa {1} melewati scale_max-nya.",
};

// The fields are filled by position and all have the type const char*, so two swapped lines
// compile and show up just as wrong text. An entry missing at the end leaves a null pointer in the
// last field. The order is that of MotionWords in Words.h.
constexpr MotionWords kEnglishMotions = {
    "Ground-motion records",
    "Spectra of the ground-motion records against the MCER target",
    "records, scaled",
    "records, matched",
    "mean",
    "MCER target",
    "{1} % of target",
    "period range",
    "id",
    "files",
    "dt (s)",
    "duration (s)",
    "scaled PGA (g)",
    "factor",
    "Target: the MCER spectrum of site class {1}",
    "Tmax raised from {1} to {2} s so that the target covers the range and the extra periods",
    "Period range: {1} to {2} s",
    "from T = {1} s: {2} T to {3} T",
    "Damping {1} %",
    "Lowest ratio of the mean to the target over the range: {1} at T = {2} s",
    "The suite holds {1} records, {2} of them pairs; ASCE 7-16 16.2.2 asks for {3}.",
    "Every factor multiplied by {1} so that the mean reaches 90 % of the target at its lowest "
    "point",
    "Rules",
    "response-history analysis by ASCE 7-16 chapter 16",
    "target: the site's MCER spectrum",
    "at least 11 pairs of records",
    "period range 0.2 T to 2.0 T",
    "one factor for both components of a pair: its RotD100 brought to the target (least mean "
    "squared difference of the logarithms) within scale_min and scale_max",
    "the mean of the scaled spectra not below 90 % of the target over the period range",
    "{1}'s own factor is held at its {2}.",
    "The common factor takes {1} above its scale_max.",
};

// The tolerance and the iteration limit come in as arguments, but the 20 % for the duration and
// the 110 % for the mean are written into the sentences. If the calculation's limits change, these
// words have to be changed by hand, in both languages.
constexpr MatchingWords kIndonesianMatching = {
    "Dicocokkan: setiap rekaman disesuaikan di ranah waktu dengan wavelet cosinus berlancip "
    "sampai spektrumnya dalam ±{1} % target pada setiap periode rentang, paling banyak {2} iterasi",
    "Metode: {1}",
    "{1} tidak cocok setelah {2} iterasi; di luar toleransi: {3}",
    "{1} cocok dalam {2} iterasi, selisih terbesar {3} %",
    "{1} dari {2} rekaman cocok dengan target",
    "{1} komponen {2}: D5-95 berubah {3} % (lebih dari 20 %)",
    "{1} komponen {2}: hanyut selama pencocokan dan garis dasarnya dikoreksi",
    "{1} komponen {2}: hanyut; polinomial garis dasar orde {3} (sampai {4} g) dikeluarkan dari "
    "percepatannya",
    "Rasio terendah rata-rata rekaman yang dicocokkan terhadap target dalam rentang: {1} pada T = "
    "{2} detik",
    "Semua rekaman yang dicocokkan dikalikan {1} agar rata-rata mencapai 110 % target pada titik "
    "terendahnya",
    "Margin di atas 110 % target: {1}",
    "rata-rata spektrum arah maksimum rekaman yang dicocokkan tidak di bawah 110 % target dalam "
    "rentang periode",
    "faktor bersama",
    "{1} komponen {2}: riwayat waktu sebelum dan sesudah pencocokan",
    "a (g)",
    "v (m/detik)",
    "d (m)",
    "t (detik)",
    "sebelum",
    "sesudah (dicocokkan)",
};

// The caller passes the same arguments whatever the language, so a placeholder's number must mean
// the same thing in both tables. Its place in the sentence is free, since fillWords looks
// arguments up by number and not by the order in which they appear.
constexpr MatchingWords kEnglishMatching = {
    "Matched: each record adjusted in the time domain by tapered cosine wavelets until its "
    "spectrum lies within ±{1} % of the target at every period of the range, at most {2} "
    "iterations",
    "Method: {1}",
    "{1} not matched after {2} iterations; outside the tolerance: {3}",
    "{1} matched in {2} iterations, largest misfit {3} %",
    "{1} of {2} records matched to the target",
    "{1} component {2}: D5-95 changed by {3} % (more than 20 %)",
    "{1} component {2}: drifted during matching; its baseline was corrected",
    "{1} component {2}: drifted; a baseline polynomial of order {3} (up to {4} g) removed from "
    "its acceleration",
    "Lowest ratio of the matched records' mean to the target over the range: {1} at T = {2} s",
    "Every matched record multiplied by {1} so that the mean reaches 110 % of the target at its "
    "lowest point",
    "Margin over 110 % of the target: {1}",
    "the mean of the matched records' maximum-direction spectra not below 110 % of the target "
    "over the period range",
    "common factor",
    "{1} component {2}: time histories before and after matching",
    "a (g)",
    "v (m/s)",
    "d (m)",
    "t (s)",
    "before",
    "after (matched)",
};

} // namespace

// Any language other than English gets the Indonesian table. The reference is to a constant of
// static storage, so it can be kept for the whole run.
const MatchingWords& matchingWords(Language language) {
    return language == Language::English ? kEnglishMatching : kIndonesianMatching;
}

std::string fillWords(std::string_view words, const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A placeholder is exactly three characters, with one character between the braces, so {9}
        // is the highest number and "{10}" is copied as it stands. The length test keeps the look
        // ahead inside the text. arguments.size() serves as the mark for "no placeholder here".
        // For "{0}" the subtraction gives -1, which wraps to a huge unsigned number and also
        // counts as none.
        const std::size_t n = i + 2 < words.size() && words[i] == '{' && words[i + 2] == '}'
                                  ? static_cast<std::size_t>(words[i + 1] - '1')
                                  : arguments.size();
        if (n < arguments.size()) {
            text += arguments[n];
            // Skips the digit and the closing brace; the loop's own step passes the opening one.
            // With "90" as the argument, "{1} % of target" becomes "90 % of target". The inserted
            // text is not scanned again, so braces within an argument stay as they are.
            i += 2;
        } else {
            // A placeholder without an argument stays visible in the text. Copying byte by byte
            // leaves multi-byte characters such as "±" intact.
            text += words[i];
        }
    }
    return text;
}

std::string refusalText(const Refusal& refusal, Language language) {
    const RefusalWords& table =
        language == Language::English ? kEnglishRefusals : kIndonesianRefusals;
    // at() throws std::out_of_range for a code beyond the table, where plain indexing would read
    // outside it.
    return fillWords(table.at(static_cast<std::size_t>(refusal.code)), refusalArguments(refusal));
}

std::string refusalText(const std::optional<Refusal>& refusal, Language language) {
    return refusal ? refusalText(*refusal, language) : std::string();
}

const MotionWords& motionWords(Language language) {
    return language == Language::English ? kEnglishMotions : kIndonesianMotions;
}

} // namespace kev
