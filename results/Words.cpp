#include "results/Words.h"

#include "data/Format.h"
#include "results/InputRanges.h"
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
};

constexpr RefusalWords kEnglishRefusals = {
    "Site class SF needs a site-specific analysis: no design spectrum is computed for it.",
    "Tmax must be a number above {1}, up to {2} seconds.",
    "Hazard values must be decimal numbers with a point: {1}, {2}, {3}, and {4} or left empty.",
    "Longitude and latitude must be decimal numbers with a point, for example 106.8167 and "
    "-6.1750.",
    "Selected Coordinate is out of range.",
    "TL ({1} s) is below Ts ({2} s) of site class {3}; the design spectrum needs TL >= Ts. Check "
    "the value of TL.",
};

// The texts that fill a code's words, the same in every language: the ranges a value must lie
// in, or the refusal's own values.
std::vector<std::string> refusalArguments(const Refusal& refusal) {
    const auto value = [&](std::size_t i) {
        return i < refusal.values.size() ? refusal.values[i] : std::nan("");
    };
    switch (refusal.code) {
    case RefusalCode::TmaxOutOfRange:
        return {formatShortest(kTmaxRange.low), formatShortest(kTmaxRange.high)};
    case RefusalCode::EnteredOutOfRange:
        return {boundsText(kSsRange, "Ss"), boundsText(kS1Range, "S1"), boundsText(kTLRange, "TL"),
                boundsText(kPgaRange, "PGA")};
    case RefusalCode::TLBelowTs: {
        constexpr int kShownDecimals = 3; // Ts as the report shows it
        const double Kelas = value(2);
        const bool computed = Kelas >= kClassSA && Kelas <= kClassSE && Kelas == std::trunc(Kelas);
        return {formatShortest(value(0)), formatShortest(valueAsShown(value(1), kShownDecimals)),
                computed ? std::string(siteClass(static_cast<int>(Kelas)).code) : "?"};
    }
    case RefusalCode::ClassSF:
    case RefusalCode::CoordinateNotNumber:
    case RefusalCode::SiteOutsideGrid:
        break;
    }
    return {};
}

} // namespace

std::string refusalText(const Refusal& refusal, Language language) {
    const RefusalWords& table =
        language == Language::English ? kEnglishRefusals : kIndonesianRefusals;
    const std::string_view words = table.at(static_cast<std::size_t>(refusal.code));
    const std::vector<std::string> arguments = refusalArguments(refusal);
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t n = i + 2 < words.size() && words[i] == '{' && words[i + 2] == '}'
                                  ? static_cast<std::size_t>(words[i + 1] - '1')
                                  : arguments.size();
        if (n < arguments.size()) {
            text += arguments[n];
            i += 2;
        } else {
            text += words[i];
        }
    }
    return text;
}

std::string refusalText(const std::optional<Refusal>& refusal, Language language) {
    return refusal ? refusalText(*refusal, language) : std::string();
}

} // namespace kev
