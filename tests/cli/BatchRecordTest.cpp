// Records of a batch whose quoted fields hold line breaks, as RFC 4180 allows and spreadsheets
// write them: read whole across their lines, never computed from a fragment, named by their first
// line, kept whole across the chunks the workers share; a quote that does not close well costs
// its own line only, as it always did.

#include "TestGrid.h"
#include "cli/BatchRun.h"
#include "data/Routines.h"
#include "seismic/SiteClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kev {
namespace {

using Record = std::vector<std::string>;

// The records of an RFC 4180 text, read here on their own: a quoted field may hold line ends,
// "" in it is one quote; every record ends with '\n'.
std::vector<Record> recordsOf(std::string_view text, char separator = ',') {
    std::vector<Record> records;
    Record record;
    std::string field;
    bool quoted = false;
    bool fieldStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else
                quoted = false;
            continue;
        }
        if (c == '"' && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == separator || c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            fieldStart = true;
            if (c == '\n') {
                records.push_back(std::move(record));
                record.clear();
            }
        } else {
            field += c;
            fieldStart = false;
        }
    }
    EXPECT_TRUE(field.empty() && record.empty() && !quoted) << "the output ends inside a record";
    return records;
}

// The output's rows by column name.
std::vector<std::map<std::string, std::string>> tableOf(std::string_view output) {
    const std::vector<Record> records = recordsOf(output);
    std::vector<std::map<std::string, std::string>> table;
    if (records.empty())
        return table;
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i].size(), records[0].size()) << i;
        auto& row = table.emplace_back();
        for (std::size_t k = 0; k < records[0].size() && k < records[i].size(); ++k)
            row[records[0][k]] = records[i][k];
    }
    return table;
}

struct Batch {
    std::string out;
    std::string err;
    BatchOutcome outcome;
    std::vector<std::pair<std::string, std::string>> drawn; // the stem and the title's place
};

constexpr int kClassSD = static_cast<int>(SiteClass::SD);

// The batch of `input` on the grid of the default site, class SD where a row names none.
Batch batchOf(std::string_view input, unsigned threads = 0, bool draw = false) {
    static const HazardGrid grid = test::defaultSiteGrid();
    test::TempDir scratch;
    test::writeFile(scratch / "sites.csv", input);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen((scratch / "sites.csv").c_str(), "rb"), &std::fclose);
    EXPECT_TRUE(file);
    Batch batch;
    if (!file)
        return batch;
    LineReader reader(file.get());
    std::ostringstream out;
    std::ostringstream err;
    BatchDrawing drawing;
    if (draw) {
        drawing.draw = [](const SiteRequest& request, const RunResult&) {
            return DrawnFiles{{}, {{true, request.placeText, {}}}};
        };
        drawing.write = [&batch](std::string_view stem, const DrawnFiles& files) {
            batch.drawn.emplace_back(std::string(stem), files.files.at(0).bytes);
            return true;
        };
    }
    batch.outcome =
        runBatch([] { return &grid; }, reader, "sites", kClassSD, out, err, std::nullopt,
                 shippedGridIdentity(), CsvDialect::Comma, drawing, threads);
    batch.out = out.str();
    batch.err = err.str();
    return batch;
}

constexpr std::string_view kQuoteMessage =
    "a quoted field must end with a quote before the separator or the line end";

// A row as expected: its line, its id, and the message of a bad row (empty for a site).
struct Row {
    std::string line;
    std::string id;
    std::string error;
};

TEST(BatchRecords, QuotedFieldsAcrossLines) {
    const struct {
        std::string_view name;
        std::string input;
        std::vector<Row> rows;
    } cases[] = {
        {"an id across two lines",
         "id,lon,lat,class\n\"Gedung\nBaru\",106.8167,-6.175,SD\n",
         {{"2", "Gedung\nBaru", ""}}},
        {"CR LF line ends: the field holds '\\n'",
         "id,lon,lat,class\r\n\"Gedung\r\nBaru\",106.8167,-6.175,SD\r\n",
         {{"2", "Gedung\nBaru", ""}}},
        {"a lone CR ends a line too",
         "id,lon,lat,class\r\"Gedung\rBaru\",106.8167,-6.175,SD\r",
         {{"2", "Gedung\nBaru", ""}}},
        {"three lines, one empty, doubled quotes; the next row keeps its line",
         "id,lon,lat\n\"Menara \"\"A\"\"\n\nLantai 2\",106.8167,-6.175\nB,106.8167,-6.175\n",
         {{"2", "Menara \"A\"\n\nLantai 2", ""}, {"5", "B", ""}}},
        {"the semicolon dialect",
         "nama;bujur;lintang;kelas\n\"Toko; A\nBlok 2\";106,8167;-6,175;D\n",
         {{"2", "Toko; A\nBlok 2", ""}}},
        {"Excel's sep= line, no header",
         "sep=;\n106,8167;-6,175;SD;\"Gedung\nBaru\"\n",
         {{"2", "Gedung\nBaru", ""}}},
        {"tabs, no header: the first line's open field does not hide the tabs",
         "106,8167\t-6,175\tSD\t\"Gedung\nBaru\"\n",
         {{"1", "Gedung\nBaru", ""}}},
        {"tabs with a header",
         "nama\tlon\tlat\n\"Gedung\nBaru\"\t106.8167\t-6.175\n",
         {{"2", "Gedung\nBaru", ""}}},
        {"a first row without a header",
         "106.8167,-6.175,SD,\"A\nB\"\n106.8167,-6.175,SD,C\n",
         {{"1", "A\nB", ""}, {"3", "C", ""}}},
        {"a header across lines",
         "\"id\n\",lon,lat\n\"A\nB\",106.8167,-6.175\n",
         {{"3", "A\nB", ""}}},
        {"a later bad row names its own line",
         "id,lon,lat,class\n\"A\nB\",106.8167,-6.175,SD\nC,106.8167,-6.175,XX\n",
         {{"2", "A\nB", ""}, {"4", "C", "unknown site class 'XX'"}}},
        {"a bad record names its first line",
         "id,lon,lat,class\n\"A\nB\",106.8167,-6.175,XX\nC,106.8167,-6.175,SD\n",
         {{"2", "A\nB", "unknown site class 'XX'"}, {"4", "C", ""}}},
        {"control characters in the field are blanks, its line breaks stay",
         "id,lon,lat\n\"A\tB\n\xE2\x80\xAE"
         "C\",106.8167,-6.175\n",
         {{"2", "A B\n C", ""}}},
        // A quote that does not close well is the bad row of its own line, as it always was,
        // and the lines after it are rows of their own.
        {"a quote never closed",
         "lon,lat,class,id\n106.8167,-6.175,SD,\"A\n106.8167,-6.175,SD,B\n",
         {{"2", "", std::string(kQuoteMessage)}, {"3", "B", ""}}},
        {"a quote closed badly on a later line",
         "lon,lat,class,id\n106.8167,-6.175,SD,\"A\n\"B\" x,1\n106.8167,-6.175,SD,C\n",
         {{"2", "", std::string(kQuoteMessage)},
          {"3", "", std::string(kQuoteMessage)},
          {"4", "C", ""}}},
        {"tabs before a quote never closed: the comma dialect, as before",
         "106.8167\t-6.175\tSD\t\"A\n106.8167,-6.175,SD\n",
         {{"1", "", "longitude and latitude must be decimal numbers"}, {"2", "", ""}}},
        {"a stray quote, then a field across lines",
         "lon,lat,class,id\n106.8167,-6.175,SD,\"A\n106.8167,-6.175,SD,\"B\nC\"\n",
         {{"2", "", std::string(kQuoteMessage)}, {"3", "B\nC", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Batch batch = batchOf(c.input);
        const auto table = tableOf(batch.out);
        EXPECT_EQ(table.size(), c.rows.size()) << batch.out;
        if (table.size() != c.rows.size())
            continue;
        std::string messages;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& row = table[i];
            EXPECT_EQ(row.at("line"), c.rows[i].line) << i;
            EXPECT_EQ(row.at("id"), c.rows[i].id) << i;
            EXPECT_EQ(row.at("error"), c.rows[i].error) << i;
            if (!c.rows[i].error.empty()) {
                messages +=
                    "kevcalc: sites: line " + c.rows[i].line + ": " + c.rows[i].error + "\n";
                continue;
            }
            // The values of the site at PGA 0.4, Ss 0.9, S1 0.3 in class SD: Fa 1.14, SDS
            // 2/3 * 1.14 * 0.9.
            EXPECT_EQ(row.at("lon"), "106.8167") << i;
            EXPECT_EQ(row.at("lat"), "-6.175") << i;
            EXPECT_EQ(row.at("class"), "SD") << i;
            EXPECT_EQ(row.at("PGA"), "0.4") << i;
            EXPECT_DOUBLE_EQ(std::stod(row.at("Fa")), 1.14) << i;
            EXPECT_DOUBLE_EQ(std::stod(row.at("Sds")), 0.684) << i;
        }
        EXPECT_EQ(batch.err, messages);
        EXPECT_EQ(batch.outcome.badRows,
                  std::count_if(c.rows.begin(), c.rows.end(),
                                [](const Row& row) { return !row.error.empty(); }));
        EXPECT_FALSE(batch.outcome.inputFailed);
    }
}

// The semicolon output quotes the line break as the comma output does.
TEST(BatchRecords, LineBreakOfAnIdInTheSemicolonOutput) {
    static const HazardGrid grid = test::defaultSiteGrid();
    test::TempDir scratch;
    test::writeFile(scratch / "sites.csv", "nama;bujur;lintang\n\"A\nB\";106,8167;-6,175\n");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen((scratch / "sites.csv").c_str(), "rb"), &std::fclose);
    ASSERT_TRUE(file);
    LineReader reader(file.get());
    std::ostringstream out;
    std::ostringstream err;
    runBatch(grid, reader, "sites", kClassSD, out, err, std::nullopt, shippedGridIdentity(),
             CsvDialect::Semicolon);
    const std::string output = out.str();
    const std::size_t row = output.find('\n') + 1;
    EXPECT_EQ(output.substr(row, 34), "2;\"A\nB\";106,8167;-6,175;SD;0,4;0,9") << output;
    const auto records = recordsOf(output, ';');
    ASSERT_EQ(records.size(), 2u) << output;
    EXPECT_EQ(records[1][1], "A\nB");
}

// A record is at most 64 KiB, as a line is: one of exactly that size is read whole; one byte
// more, and its first line is a bad row, the lines after it rows of their own.
TEST(BatchRecords, RecordSizeLimit) {
    const std::string head = "lon,lat,class,id\n";
    const std::string first = "106.8167,-6.175,SD,\"x";
    const std::string tail = "\",";
    for (const std::size_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        // first, '\n', the second line: kMaxLineLength bytes with extra = 0.
        const std::string second(kMaxLineLength - first.size() - 1 - tail.size() + extra, 'y');
        const Batch batch =
            batchOf(head + first + "\n" + second + tail + "\n106.8167,-6.175,SD,C\n");
        const auto table = tableOf(batch.out);
        if (extra == 0) {
            ASSERT_EQ(table.size(), 2u);
            EXPECT_EQ(table[0].at("line"), "2");
            EXPECT_EQ(table[0].at("id"), "x\n" + second);
            EXPECT_EQ(table[0].at("error"), "");
        } else {
            ASSERT_EQ(table.size(), 3u);
            EXPECT_EQ(table[0].at("line"), "2");
            EXPECT_EQ(table[0].at("error"), kQuoteMessage);
            EXPECT_EQ(table[1].at("line"), "3");
            EXPECT_EQ(table[1].at("error"), "longitude and latitude must be decimal numbers");
        }
        EXPECT_EQ(table.back().at("line"), "4");
        EXPECT_EQ(table.back().at("id"), "C");
        EXPECT_EQ(table.back().at("error"), "");
    }
}

// Records across lines everywhere in a batch of many chunks, on several workers: every record is
// one row with its first line and its whole id, in input order.
TEST(BatchRecords, RecordsAcrossChunks) {
    constexpr int kRecords = 5000;
    std::string input = "id,lon,lat\n";
    std::vector<Row> expected;
    int line = 2;
    for (int i = 0; i < kRecords; ++i) {
        const std::string name = "site " + std::to_string(i);
        const int breaks = i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 2;
        std::string id = name;
        for (int k = 0; k < breaks; ++k)
            id += "\npart " + std::to_string(k);
        input += (breaks > 0 ? "\"" + id + "\"" : id) + ",106.8167,-6.175\n";
        expected.push_back({std::to_string(line), id, ""});
        line += 1 + breaks;
    }
    for (const unsigned threads : {1U, 4U}) {
        SCOPED_TRACE(threads);
        const Batch batch = batchOf(input, threads);
        const auto table = tableOf(batch.out);
        ASSERT_EQ(table.size(), expected.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            ASSERT_EQ(table[i].at("line"), expected[i].line) << i;
            ASSERT_EQ(table[i].at("id"), expected[i].id) << i;
            ASSERT_DOUBLE_EQ(std::stod(table[i].at("Sds")), 0.684) << i;
        }
        EXPECT_EQ(batch.err, "");
    }
}

// The files drawn for a record across lines: named and titled without its line break; nothing is
// drawn for a fragment of a record.
TEST(BatchRecords, DrawnFilesOfARecordAcrossLines) {
    const Batch batch = batchOf("id,lon,lat,class\n"
                                "\"Gedung\nBaru\",106.8167,-6.175,SD\n"
                                "\"Gedung\nBaru\",106.8167,-6.175,SD\n",
                                2, true);
    const std::vector<std::pair<std::string, std::string>> drawn = {
        {"Gedung_Baru-SD", "Gedung Baru"}, {"Gedung_Baru-line-4-SD", "Gedung Baru"}};
    EXPECT_EQ(batch.drawn, drawn);
    EXPECT_EQ(batch.outcome.badRows, 0);
}

// Lines that each open a quoted field no line closes: every one is read ahead of many lines, and
// still the batch takes time in proportion to its lines; the record after them is whole.
TEST(BatchRecords, OpenQuotesInLinearTime) {
    constexpr int kLines = 200000;
    std::string open = "lon,lat,class,id\n";
    std::string plain = open;
    for (int i = 0; i < kLines; ++i) {
        open += "a\",,\"\n"; // opens a field; read on from an open field, opens one again
        plain += "a\",,x\n"; // no open field: a bad row as well
    }
    open += "106.8167,-6.175,SD,\"Gedung\nBaru\"\n";
    const auto seconds = [](const std::string& input, Batch& batch) {
        const auto start = std::chrono::steady_clock::now();
        batch = batchOf(input, 2);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    Batch openBatch;
    Batch plainBatch;
    double openTime = 1e9;
    double plainTime = 1e9;
    for (int round = 0; round < 3; ++round) {
        openTime = std::min(openTime, seconds(open, openBatch));
        plainTime = std::min(plainTime, seconds(plain, plainBatch));
    }
    EXPECT_LT(openTime, 4 * plainTime + 0.05) << openTime << " s beside " << plainTime << " s";

    const auto table = tableOf(openBatch.out);
    ASSERT_EQ(table.size(), std::size_t{kLines} + 1);
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(table[i].at("line"), std::to_string(i + 2));
        ASSERT_EQ(table[i].at("error"), kQuoteMessage);
    }
    EXPECT_EQ(table.back().at("line"), std::to_string(kLines + 2));
    EXPECT_EQ(table.back().at("id"), "Gedung\nBaru");
    EXPECT_EQ(table.back().at("error"), "");
    EXPECT_EQ(openBatch.outcome.badRows, kLines);
}

} // namespace
} // namespace kev
