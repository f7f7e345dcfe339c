#include "BatchRun.h"

#include "data/Format.h"
#include "results/CalculationRun.h"
#include "seismic/SiteClass.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>

namespace kev {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The first field of a header row: the name of the longitude column.
bool isColumnName(std::string_view field) {
    const std::string name = lowerCase(trimControls(field));
    return name == "lon" || name == "longitude" || name == "bujur";
}

// Writes one result row. errno is cleared first, so that after a failed write it holds the
// system's reason.
void writeRow(std::ostream& out, double lon, double lat, int Kelas, const valrec& r) {
    errno = 0;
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

BatchOutcome runBatch(const HazardGrid& grid, LineReader& input, std::string_view inputName,
                      int defaultClass, std::ostream& out, std::ostream& err) {
    BatchOutcome outcome;
    errno = 0;
    out << "lon,lat,class,PGA,Ss,S1,CRs,CR1,TL,FPGA,PGAm,Fa,Fv,Sms,Sm1,Sds,Sd1,T0,Ts\n";
    bool firstRow = true;
    int tokenCount = 0;
    TokLis tokens;
    for (;;) {
        if (!out) {
            outcome.outputFailed = true;
            return outcome;
        }
        const LineReader::Status status = input.next();
        if (status == LineReader::Status::End)
            return outcome;
        if (status == LineReader::Status::Failed) {
            err << "kevcalc: " << inputName << ": " << std::strerror(input.errorNumber()) << '\n';
            outcome.inputFailed = true;
            return outcome;
        }
        if (status == LineReader::Status::NulByte) {
            err << "kevcalc: " << inputName << ": line " << input.lineNumber()
                << ": a NUL byte; this is not a text file, reading stopped\n";
            outcome.inputFailed = true;
            return outcome;
        }
        const auto fail = [&](std::string_view why) {
            err << "line " << input.lineNumber() << ": " << why << '\n';
            ++outcome.badRows;
        };
        if (status == LineReader::Status::TooLong) {
            fail("the line is longer than " + formatInt(kMaxLineLength / 1024, 0) + " KiB");
            firstRow = false;
            continue;
        }
        std::string_view line = input.text();
        if (input.lineNumber() == 1 && line.starts_with(kUtf8ByteOrderMark))
            line.remove_prefix(kUtf8ByteOrderMark.size());
        if (trimControls(line).empty())
            continue;
        StrParse(line, ",;", tokenCount, tokens);
        if (std::exchange(firstRow, false) && isColumnName(tokens[1]))
            continue;
        const auto lon = readCoordinate(tokens[1]);
        const auto lat = readCoordinate(tokens[2]);
        if (!lon || !lat) {
            fail("longitude and latitude must be decimal numbers");
            continue;
        }
        const int Kelas = tokenCount >= 3 ? classFromCode(tokens[3]) : defaultClass;
        if (Kelas < 0) {
            fail("unknown site class '" + blankControls(tokens[3]) + "'");
            continue;
        }
        const auto hazard = interpolateSite(grid, *lon * 10, *lat * 10, *lat);
        if (!hazard) {
            fail(kOutOfRangeMessage);
            continue;
        }
        for (int i = kClassSA; i <= kClassSE; ++i)
            if (Kelas == kAllClasses || Kelas == i)
                writeRow(out, *lon, *lat, i,
                         classRecord(*hazard, i, computeDesignValues(i, hazard->Ss, hazard->S1)));
    }
}

} // namespace kev
