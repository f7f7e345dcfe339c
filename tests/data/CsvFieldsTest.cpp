/*
 * Pins down how one line of CSV text is split, how a field is quoted for writing, and how bytes
 * are told to be UTF-8 or turned into it from Windows-1252. Splitting and quoting are also held
 * against each other: a field written by one must come back unchanged through the other. The scan
 * for a quoted field left open works line by line, so its caller passes in whether the line begins
 * inside such a field.
 */
#include "data/CsvFields.h"
#include "data/TextEncoding.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvFields, SplitsAtTheSeparatorOutsideQuotes) {
    const struct {
        std::string_view line;
        char separator;
        // No value means the whole line is refused: a quote never closed, or anything but the
        // separator after a closing quote, even a blank. An empty line is still one empty field,
        // and ",a,," gives four; blanks around unquoted text are kept.
        std::optional<Fields> fields;
    } cases[] = {
        {"106.8,-6.2,SD", ',', Fields{"106.8", "-6.2", "SD"}},
        {"106,8;-6,2;SD", ';', Fields{"106,8", "-6,2", "SD"}},
        {"", ',', Fields{""}},
        {",a,,", ',', Fields{"", "a", "", ""}},
        {" a , b ", ',', Fields{" a ", " b "}},
        {R"("Toko ""A"", Pusat",1)", ',', Fields{R"(Toko "A", Pusat)", "1"}},
        {R"("a;b";"")", ';', Fields{"a;b", ""}},
        {R"(12" pipe,x)", ',', Fields{R"(12" pipe)", "x"}}, // a quote inside a field is text
        {R"("not closed,x)", ',', std::nullopt},
        {R"("a"b,x)", ',', std::nullopt},
        {R"("a" ,x)", ',', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCsvLine(c.line, c.separator), c.fields) << c.line;
}

// A doubled quote does not end the field, so in the last case the semicolon counts only because it
// follows the real closing quote.
TEST(CsvFields, SeparatorOutsideQuotes) {
    EXPECT_TRUE(appearsOutsideQuotes("106,8;-6,2", ';'));
    EXPECT_FALSE(appearsOutsideQuotes("106.8,-6.2,SD", ';'));
    EXPECT_FALSE(appearsOutsideQuotes(R"(106.8,-6.2,SD,"Toko; Pusat")", ';'));
    EXPECT_TRUE(appearsOutsideQuotes(R"("a ""x"" b";c)", ';'));
}

TEST(CsvFields, QuotedFieldAtTheLineEnd) {
    using enum QuotedFieldEnd;
    const struct {
        std::string_view line;
        char separator;
        // True when the line carries on a field opened on an earlier line, so its first undoubled
        // quote closes rather than being text. In the case of a quote, two commas and a quote, the
        // first closes, the commas end that field and an empty one, and the last opens a new
        // field: Open.
        bool inQuotedField;
        QuotedFieldEnd end;
    } cases[] = {
        {"106.8,-6.2,SD", ',', false, Closed},
        {R"(106.8,-6.2,SD,"Gedung)", ',', false, Open},
        {R"("Toko ""A"", Pusat",1)", ',', false, Closed},
        {R"("a ""b)", ',', false, Open},
        {R"(12" pipe,x)", ',', false, Closed}, // a quote inside a field is text
        {R"(x,12" pipe)", ',', false, Closed},
        {R"(a,"b";"c)", ',', false, Broken}, // a closing quote before a non-separator
        {R"(a;"b";"c)", ';', false, Open},
        {"a\t\"b", '\t', false, Open},
        {R"("a"b,"c)", ',', false, Broken},
        {R"(Baru",106.8)", ',', true, Closed},
        {R"(Baru")", ',', true, Closed},
        {R"(Baru ""x"" lagi)", ',', true, Open},
        {"", ',', true, Open},
        {R"(",,")", ',', true, Open}, // closed, then a field opened again
        {R"(Baru" x,1)", ',', true, Broken},
        {R"(Baru";1)", ',', true, Broken},
        {R"(Baru";1)", ';', true, Closed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedFieldAtEnd(c.line, c.separator, c.inQuotedField), c.end)
            << c.line << " " << c.inQuotedField;
}

TEST(CsvFields, QuotesWhatNeedsIt) {
    const struct {
        std::string_view text;
        std::string_view field;
    } cases[] = {
        {"Jakarta", "Jakarta"},
        {"", ""},
        {"Toko; Pusat", "Toko; Pusat"},
        {"Jakarta, Pusat", R"("Jakarta, Pusat")"},
        {R"(say "A")", R"("say ""A""")"},
        {"a\rb", "\"a\rb\""},
        {"a\nb", "\"a\nb\""},
    };
    for (const auto& c : cases) {
        // With no separator given, a semicolon stays bare while a comma, a quote, CR or LF brings
        // quotes.
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
        // The added ",x" proves that the quoting closes before the separator.
        if (c.text.find_first_of("\r\n") == std::string_view::npos) // a line holds no line end
            EXPECT_EQ(splitCsvLine(csvField(c.text) + ",x", ','),
                      (Fields{std::string(c.text), "x"}));
    }
}

TEST(CsvFields, QuotesTheSeparatorGiven) {
    EXPECT_EQ(csvField("Toko; A", ';'), "\"Toko; A\"");
    EXPECT_EQ(csvField("Toko; A", ','), "Toko; A");
    EXPECT_EQ(csvField("1,5", ';'), "\"1,5\""); // a comma stays quoted for readers of either
    EXPECT_EQ(csvField("Gedung A", ';'), "Gedung A");
}

TEST(CsvFields, Utf8IsTold) {
    const struct {
        std::string_view text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"Cianjur", true},
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x8B", true}, // two, three and four bytes
        {"\xF4\x8F\xBF\xBF", true},                          // U+10FFFF
        {"Caf\xE9", false},                                  // Windows-1252
        {"\x80", false},                                     // a lone continuation byte
        {"\xC3", false},                                     // cut short at the end
        {"\xC3(", false},
        {"\xC0\xAF", false},         // overlong '/'
        {"\xE0\x80\xAF", false},     // overlong again
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xF5\x80\x80\x80", false},
    };
    // Printed escaped, since a failing text may hold bytes that are not valid UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(isUtf8(c.text), c.utf8) << testing::PrintToString(std::string(c.text));
}

TEST(CsvFields, Windows1252BecomesUtf8) {
    // 0xE9, 0xA0 and 0xFF keep their number as code point, while 0x80, 0x93 and 0x94 map
    // elsewhere: 0x80 is U+20AC, three bytes.
    EXPECT_EQ(windows1252ToUtf8("Caf\xE9;\x80 5;\x93x\x94;\xA0\xFF"),
              "Caf\xC3\xA9;\xE2\x82\xAC 5;\xE2\x80\x9Cx\xE2\x80\x9D;\xC2\xA0\xC3\xBF");
    EXPECT_EQ(windows1252ToUtf8("a\x81"), "a\xEF\xBF\xBD"); // unassigned
    EXPECT_EQ(windows1252ToUtf8("plain"), "plain");
    std::string every;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    EXPECT_TRUE(isUtf8(windows1252ToUtf8(every)));
}

} // namespace
} // namespace kev
