#include "BatchRun.h"

#include "data/FileIO.h"
#include "data/Format.h"
#include "data/Routines.h"
#include "results/CalculationRun.h"
#include "seismic/SiteClass.h"

#include <ostream>
#include <string>

namespace kev {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

void writeRow(std::ostream& out, double lon, double lat, int Kelas, const valrec& r) {
    out << formatShortest(lon) << ',' << formatShortest(lat) << ','
        << kSiteClassCodes[static_cast<std::size_t>(Kelas)];
    for (double value : {r.PGA, r.Ss, r.S1, r.CRs, r.CR1, r.TL, r.FPGA, r.PGAm, r.Fa, r.Fv, r.Sms,
                         r.Sm1, r.Sds, r.Sd1, r.T0, r.Ts})
        out << ',' << formatShortest(value);
    out << '\n';
}

} // namespace

int classFromCode(std::string_view code) {
    const std::string lower = lowerCase(trimControls(code));
    if (lower == "all")
        return kAllClasses;
    for (int i = kClassSA; i <= kClassSE; ++i)
        if (lower == lowerCase(kSiteClassCodes[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

int runBatch(const HazardGrid& grid, std::string_view input, int defaultClass, std::ostream& out,
             std::ostream& err) {
    out << "lon,lat,class,PGA,Ss,S1,CRs,CR1,TL,FPGA,PGAm,Fa,Fv,Sms,Sm1,Sds,Sd1,T0,Ts\n";
    int lineNumber = 0;
    int badRows = 0;
    int tokenCount = 0;
    TokLis tokens;
    forEachLine(input, [&](std::string_view line) {
        ++lineNumber;
        if (trimControls(line).empty())
            return;
        StrParse(line, ",;", tokenCount, tokens);
        const auto lon = readCoordinate(tokens[1]);
        const auto lat = readCoordinate(tokens[2]);
        if (lineNumber == 1 && !lon)
            return; // a header
        const auto fail = [&](std::string_view why) {
            err << "line " << lineNumber << ": " << why << '\n';
            ++badRows;
        };
        if (!lon || !lat) {
            fail("longitude and latitude must be decimal numbers");
            return;
        }
        const int Kelas = tokenCount >= 3 ? classFromCode(tokens[3]) : defaultClass;
        if (Kelas < 0) {
            fail("unknown site class '" + std::string(tokens[3]) + "'");
            return;
        }
        const auto hazard = interpolateSite(grid, *lon * 10, *lat * 10, *lat);
        if (!hazard) {
            fail(kOutOfRangeMessage);
            return;
        }
        for (int i = kClassSA; i <= kClassSE; ++i)
            if (Kelas == kAllClasses || Kelas == i)
                writeRow(out, *lon, *lat, i,
                         classRecord(*hazard, i, computeDesignValues(i, hazard->Ss, hazard->S1)));
    });
    return badRows;
}

} // namespace kev
