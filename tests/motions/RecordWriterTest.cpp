// Scaled records written in each format read back as the scaled values, with a header naming
// their source, id and factor; ids made safe for file names.

#include "motions/RecordWriter.h"
#include "motions/RecordReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kev {
namespace {

// Seven samples, so AT2 output at five a line ends in a short line. The id holds a space and a
// slash, and the values range from 1e-7 to 0.3, which tests how many digits are written.
Record sample() {
    Record record;
    record.id = "GM 07/east";
    record.source = "records/GM07-1.AT2";
    record.dt = 0.005;
    record.accelerationG = {0.0, 0.1234567, -0.2, 1e-7, 0.3, -0.05, 0.0625};
    return record;
}

TEST(RecordWriter, EachFormatReadsBackTheScaledValues) {
    const Record record = sample();
    const RecordHeader header{record.id, 2, record.source, 1.75};
    for (const RecordFormat format :
         {RecordFormat::At2, RecordFormat::TimeValue, RecordFormat::SingleColumn}) {
        // The record goes in unscaled; the factor 1.75 reaches the text only through the header.
        const std::string text = recordFileText(record, header, format);
        RecordRead read;
        switch (format) {
        case RecordFormat::At2:
            read = readAt2(text);
            break;
        case RecordFormat::TimeValue:
            read = readTimeValue(text, AccelerationUnit::G);
            break;
        case RecordFormat::SingleColumn:
            // A single column holds no times, so the step is handed to the reader; the other two
            // readers must find it in the text.
            read = readSingleColumn(text, record.dt, AccelerationUnit::G);
            break;
        }
        // The streamed message is evaluated only on failure, so the error is not dereferenced when
        // the read succeeded.
        ASSERT_TRUE(read.ok()) << recordFormatName(format) << ": " << recordErrorText(*read.error);
        EXPECT_NEAR(read.record.dt, record.dt, 1e-15);
        ASSERT_EQ(read.record.size(), record.size());
        // Exact equality, not a tolerance: the text must carry enough digits for each scaled
        // double to read back bit for bit.
        for (std::size_t i = 0; i < record.size(); ++i)
            EXPECT_EQ(read.record.accelerationG[i], 1.75 * record.accelerationG[i]);
        for (const char* words : {"GM 07/east", "records/GM07-1.AT2", "1.75"})
            EXPECT_NE(text.find(words), std::string::npos) << recordFormatName(format) << words;
    }
}

TEST(RecordWriter, At2HeaderHasItsFourLines) {
    const Record record = sample();
    const std::string text =
        recordFileText(record, {record.id, 1, record.source, 2.0}, RecordFormat::At2);
    // A line break followed by two spaces marks the first data line, so the text before it is the
    // header without its last line break.
    EXPECT_EQ(text.substr(0, text.find("\n  ")), "KEV2021 RECORD GM 07/east COMPONENT 1\n"
                                                 "SOURCE records/GM07-1.AT2, SCALE FACTOR 2\n"
                                                 "ACCELERATION TIME SERIES IN UNITS OF G\n"
                                                 "NPTS= 7, DT= 0.005 SEC");
    // Five values a line: 7 values make two lines after the header.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

// The id carries a line break and a false NPTS entry. If it began a line of its own, the reader
// could take 1 sample instead of 7.
TEST(RecordWriter, HeaderTextsStayOnTheirLines) {
    Record record = sample();
    const std::string text =
        recordFileText(record, {"a\nNPTS= 1, DT= 9", 1, "x\ry", 1.0}, RecordFormat::At2);
    const RecordRead read = readAt2(text);
    ASSERT_TRUE(read.ok()) << recordErrorText(*read.error);
    EXPECT_EQ(read.record.size(), record.size());
}

// Replacement goes byte by byte: the dash is three UTF-8 bytes, which with the spaces on either
// side give five underscores. A dot is replaced only at the start, and an empty id still gets a
// name.
TEST(RecordWriter, SafeFileStems) {
    struct Case {
        std::string id;
        std::string stem;
    };
    const Case cases[] = {
        {"GM01", "GM01"},         {"RSN 1063 Northridge/Rinaldi", "RSN_1063_Northridge_Rinaldi"},
        {"..\\..\\x", "_._.._x"}, {".hidden", "_hidden"},
        {"", "record"},           {"Gempa Palu \xE2\x80\x94 2018", "Gempa_Palu_____2018"},
        {"a-b_c.d", "a-b_c.d"},   {std::string(200, 'x'), std::string(kMaxFileStemLength, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeFileStem(c.id), c.stem) << c.id;
    // The id passes through the same replacement as the stems above, then the component number and
    // the format's extension follow.
    EXPECT_EQ(recordFileName("GM 01", 2, RecordFormat::At2), "GM_01-2.AT2");
    EXPECT_EQ(recordFileName("GM01", 1, RecordFormat::TimeValue), "GM01-1.csv");
    EXPECT_EQ(recordFileName("GM01", 1, RecordFormat::SingleColumn), "GM01-1.txt");
}

} // namespace
} // namespace kev
