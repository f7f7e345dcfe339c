// Many sites in one go: a CSV of sites in, a CSV of hazard and design values out.
#pragma once

#include "cli/BatchOutput.h"
#include "data/HazardGrid.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "results/CalculationRun.h"
#include "seismic/DesignCategory.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace kev {

// How a batch ended.
struct BatchOutcome {
    int badRows = 0;
    // The input stopped before its end: a NUL byte (no text file), a read error, or a header
    // without a latitude column.
    bool inputFailed = false;
    // `out` failed; the run stopped at once.
    bool outputFailed = false;
    // The grid could not be had; nothing was written, and the grid's source has said why.
    bool gridFailed = false;
};

// The grid of a batch, asked for once the header shows that the rows read it: a batch of entered
// values needs none. Nothing when it cannot be had.
using BatchGridSource = std::function<const HazardGrid*()>;

// Files drawn for every good row of a batch and every class of it, in two steps. `draw` is called
// with the row's run for one class (the request labelled with the row's id as its place) on the
// batch's worker threads, for several rows at once. `write` is called with the stem of the files'
// names, batchFileStem(), and what `draw` gave, on the thread that writes the rows, in input
// order, after the row's output has been written; false stops the batch as an output failure
// (the hook has said why).
struct BatchDrawing {
    std::function<DrawnFiles(const SiteRequest& request, const RunResult& run)> draw;
    std::function<bool(std::string_view stem, const DrawnFiles& files)> write;

    explicit operator bool() const { return draw && write; }
};

// The stem of the names of a row's drawn files: the row's id with every byte that is not an
// ASCII letter, digit, '-' or '_' made '_' and cut to 64 bytes, or "line-N" for its line number
// when the id has no letter or digit; then '-' and the class's code ("SD"). runBatch puts
// "-line-N" before the class into the names of a row whose names an earlier row has taken.
std::string batchFileStem(std::string_view id, std::int64_t line, int Kelas);

// The columns of the output, in this order: the input line number, the site's id, the site,
// the class, the hazard values, FPGA, PGAm, the design values, the source of the hazard values
// and the message of a bad row.
inline constexpr std::string_view kBatchColumns =
    "line,id,lon,lat,class,PGA,Ss,S1,CRs,CR1,TL,FPGA,PGAm,Fa,Fv,Sms,Sm1,Sds,Sd1,T0,Ts,data,error";
// With a risk category, these columns stand between "Ts" and "data": the risk category, Ie, the
// seismic design category from SDS, from SD1, and the governing one.
inline constexpr std::string_view kBatchCategoryColumns = "risk,Ie,KDS_SDS,KDS_SD1,KDS";

// The dialect of the batch's output: comma-separated with a decimal point, or, for a spreadsheet
// whose language writes a decimal comma (Indonesian among them), semicolon-separated with a
// decimal comma.
enum class CsvDialect { Comma, Semicolon };

// Reads sites from `input` and writes a CSV to `out`: the header kBatchColumns, then one row per
// site and class, in the `dialect` given (its separator in place of every comma of the header)
// and quoted as RFC 4180 asks. The output is UTF-8.
//
// Input: a UTF-8 byte-order mark at the start is dropped. A line that is not UTF-8 is read as
// Windows-1252. A first line "sep=;", "sep=," or "sep=<TAB>" (as Excel writes) sets the
// separator and is no row. Otherwise the first line that is not empty sets the dialect: with a
// ';' outside quotes, fields are separated by ';' and numbers may have a decimal comma
// ("106,8167;-6,175;SD"); with a tab outside quotes and no field that holds a comma but a
// number, by tabs, numbers again with a decimal point or comma; otherwise by ',' with a decimal
// point. Fields may be quoted (RFC 4180), and a quoted field may hold line breaks: the record
// then goes on to the line where the field closes, within kMaxLineLength bytes, and is one row
// named by its first line; its line breaks are '\n', which an id keeps (quoted in the output)
// and the drawn files' names and titles make blanks. A quoted field that does not close well
// (before the input ends, within that length, with a separator or the line end after its
// closing quote) makes its first line a bad row, and the lines after it are read again as rows of
// their own. The first record is a header when one of
// its fields is "lon", "longitude" or "bujur" (any letter case); the header's names then place the
// columns: longitude, latitude ("lat", "latitude", "lintang"), class ("class", "kelas") and the
// site's id
// ("id", "name", "nama", "site", "place", "lokasi"); other columns are reported and not used,
// and a row with a value beyond the header's columns is bad. Without a header the columns are
// lon,lat[,class[,id]] and further fields are not used. Empty lines, and lines of empty fields,
// are skipped. `defaultClass` (0 for all, 1..5) applies where a row gives no class.
//
// A header that names "ss" (with "s1" and "tl", and "pga" if it is known) makes every row one of
// entered hazard values, read as kevcalc's --ss, --s1, --tl and --pga read them; its longitude
// and latitude, when it names them, are labels only. Its rows have empty CRs and CR1, and empty
// PGA, FPGA and PGAm without a PGA; their data column says the values were entered.
//
// With `risk`, every result row also has the columns kBatchCategoryColumns. The data column of a
// row from the grid names `gridIdentity`.
//
// A bad row (a line longer than kMaxLineLength included) keeps its place: one output row with
// its line number, its id when it was read, and the message in the error column; the message
// goes to `err` too. A NUL byte or a read error stops the run with a message on `err` naming
// `inputName` (a NUL byte also gives its row); a failure of `out` stops it without a message.
BatchOutcome runBatch(const HazardGrid& grid, LineReader& input, std::string_view inputName,
                      int defaultClass, std::ostream& out, std::ostream& err,
                      std::optional<RiskCategory> risk = std::nullopt,
                      const GridIdentity& gridIdentity = shippedGridIdentity(),
                      CsvDialect dialect = CsvDialect::Comma);
// The same, with the grid asked for from `grid` only when the rows read it.
BatchOutcome runBatch(const BatchGridSource& grid, LineReader& input, std::string_view inputName,
                      int defaultClass, std::ostream& out, std::ostream& err,
                      std::optional<RiskCategory> risk, const GridIdentity& gridIdentity,
                      CsvDialect dialect = CsvDialect::Comma, const BatchDrawing& drawing = {},
                      unsigned threads = 0);

// The worker threads of a batch: `asked` when it is not 0, otherwise one per processor this
// process may run on (its CPU affinity, as taskset sets it), at most 8.
unsigned batchThreads(unsigned asked);
// The most worker threads --threads may ask for.
inline constexpr unsigned kMostBatchThreads = 64;

} // namespace kev
