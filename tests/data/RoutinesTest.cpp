#include "data/Routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kev {
namespace {

std::vector<std::string> split(std::string_view line, std::string_view separators = ",;") {
    int count = -1;
    TokLis tokens;
    tokens.fill("stale");
    StrParse(line, separators, count, tokens);
    std::vector<std::string> result(tokens.begin() + 1, tokens.begin() + 1 + count);
    // Every entry past the tokens is empty, whatever the list held before.
    for (std::size_t i = static_cast<std::size_t>(count) + 1; i < tokens.size(); ++i)
        EXPECT_TRUE(tokens[i].empty()) << "entry " << i;
    return result;
}

using Tokens = std::vector<std::string>;

TEST(StrParse, SplitsAtRunsOfSeparatorsAndKeepsBlanks) {
    EXPECT_EQ(split("7,Alpha Town;;Kota, 107.6 ,-6.9: note"),
              (Tokens{"7", "Alpha Town", "Kota", " 107.6 ", "-6.9"}));
    EXPECT_EQ(split("a,,b"), (Tokens{"a", "b"}));
    EXPECT_EQ(split("a;,;b"), (Tokens{"a", "b"}));
    EXPECT_EQ(split(",a,"), (Tokens{"a"}));
    EXPECT_EQ(split(" a , b "), (Tokens{" a ", " b "}));
}

TEST(StrParse, LinesWithoutTokens) {
    for (const char* line : {"", ":a,b,c", ",;,,;", ";:a"})
        EXPECT_EQ(split(line, ",;"), Tokens{}) << "line '" << line << "'";
    EXPECT_EQ(split(" ,;", ""), Tokens{});
    EXPECT_EQ(split("   :", ",;"), Tokens{"   "}); // blanks are no separators here
}

TEST(StrParse, TextAfterTheFirstColonNeverProducesTokens) {
    EXPECT_EQ(split("a,b:c,d"), (Tokens{"a", "b"}));
    EXPECT_EQ(split("a b:c d", " "), (Tokens{"a", "b"}));
}

TEST(StrParse, DefaultSeparatorSet) {
    EXPECT_EQ(split("a b(c)[d]{e}/f\\g|h;i,j", ""),
              (Tokens{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
}

TEST(StrParse, KeepsAtMost200Tokens) {
    std::string line;
    for (int i = 1; i <= 250; ++i)
        line += std::to_string(i) + ",";
    const Tokens tokens = split(line);
    ASSERT_EQ(tokens.size(), 200u);
    EXPECT_EQ(tokens.front(), "1");
    EXPECT_EQ(tokens.back(), "200");

    std::string exactly200;
    for (int i = 1; i <= 200; ++i)
        exactly200 += (i > 1 ? ";" : "") + std::to_string(i);
    EXPECT_EQ(split(exactly200).size(), 200u);
    EXPECT_EQ(split(exactly200).back(), "200");
}

TEST(StrParse, LongLineWithFewTokens) {
    const std::string longToken(1 << 20, 'x');
    const Tokens tokens = split(longToken + ",b");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].size(), longToken.size());
}

struct StofCase {
    const char* text;
    double value;
    bool valid;
};

TEST(Stof, ReadsOnlyWellFormedNumbers) {
    const StofCase cases[] = {
        {" 12.5", 12.5, true},  {"12.5 ", 0.0, false}, {"1,5", 0.0, false},
        {"-2.5E2", -250, true}, {".", 0.0, false},     {"", 0.0, false},
        {"   ", 0.0, false},    {"-", 0.0, false},     {"+.5", 0.5, true},
        {"5.", 5.0, true},      {"1e", 0.0, false},    {"1e+3", 1000, true},
        {"\t1", 0.0, false},    {"0x10", 0.0, false},  {"nan", 0.0, false},
        {"inf", 0.0, false},    {"1e999", 0.0, false}, {"-6.1750", -6.175, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stof(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(tryStof(c.text).has_value(), c.valid) << "'" << c.text << "'";
    }
}

TEST(Stof, IsCorrectlyRounded) {
    EXPECT_EQ(stof("0.1"), 0.1);
    EXPECT_EQ(stof("106.8167"), 106.8167);
    EXPECT_EQ(stof("-0"), 0.0);
    EXPECT_TRUE(std::signbit(stof("-0")));
}

TEST(Stoi, ReadsLeadingDigitsLikeTheDataFilesNeed) {
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {" 42", 42},
        {"42 ", 42},
        {"42.9", 42},
        {"-7", -7},
        {"-7x", 7},
        {"$1F", 31},
        {"0x1f", 31},
        {"X10", 16},
        {"-$10", -16},
        {"", 0},
        {"abc", 0},
        {"+12", 12},
        {"   ", 0},
        {"$", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"99999999999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(stoi(text), value) << "'" << text << "'";
}

TEST(TrimControls, DropsBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(trimControls(" \t-6.2 \r\n"), "-6.2");
    EXPECT_EQ(trimControls("a b"), "a b");
    EXPECT_EQ(trimControls("  "), "");
}

TEST(Lines, LineEnds) {
    std::vector<std::string> lines;
    forEachLine("a\r\nb\nc\rd\n\ne", [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    lines.clear();
    forEachLine("", [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_TRUE(lines.empty());
}

TEST(Lines, RecordsSkipTheHeaderAndSplitAtCommasAndSemicolons) {
    std::vector<std::string> firstFields;
    std::vector<int> counts;
    forEachRecord("a:b;c\n1,x;;y\n\n2", [&](const TokLis& tokens, int count) {
        firstFields.push_back(tokens[1]);
        counts.push_back(count);
    });
    EXPECT_EQ(firstFields, (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(counts, (std::vector<int>{3, 0, 1}));
}

} // namespace
} // namespace kev
