#include "data/CsvFields.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvFields, SplitsAtTheSeparatorOutsideQuotes) {
    const struct {
        std::string_view line;
        char separator;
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

TEST(CsvFields, SeparatorOutsideQuotes) {
    EXPECT_TRUE(appearsOutsideQuotes("106,8;-6,2", ';'));
    EXPECT_FALSE(appearsOutsideQuotes("106.8,-6.2,SD", ';'));
    EXPECT_FALSE(appearsOutsideQuotes(R"(106.8,-6.2,SD,"Toko; Pusat")", ';'));
    EXPECT_TRUE(appearsOutsideQuotes(R"("a ""x"" b";c)", ';'));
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
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
        if (c.text.find_first_of("\r\n") == std::string_view::npos) // a line holds no line end
            EXPECT_EQ(splitCsvLine(csvField(c.text) + ",x", ','),
                      (Fields{std::string(c.text), "x"}));
    }
}

} // namespace
} // namespace kev
