/*
 * Pins down the text routines that turn raw file bytes into values: cutting text into lines, lines
 * into tokens and tokens into numbers, and clearing control characters. StrParse and LineTokens
 * are held to the same expected tokens, and LineReader, which reads from an open file, is compared
 * with forEachLine, which works on text in memory, so that the two ways of each step cannot drift
 * apart. Tokens are numbered from 1 throughout, and a bad number gives 0 instead of an exception.
 */
#include "data/Routines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kev {
namespace {

// Runs StrParse on a list filled with old text and a count of -1, so a result that was not written
// shows up. Tokens start at index 1, hence the copy from begin() + 1; index 0 is not checked.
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
    // The run ";;" yields no empty token between its neighbours, and the colon ends the line, so "
    // note" is lost.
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
    // The default set holds the blank, three kinds of brackets, both slashes, the bar, the
    // semicolon and the comma.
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

    // Here the last token is closed by the end of the line, not by a separator, and must still
    // count as number 200. Above, tokens 201 to 250 are dropped without an error.
    std::string exactly200;
    for (int i = 1; i <= 200; ++i)
        exactly200 += (i > 1 ? ";" : "") + std::to_string(i);
    EXPECT_EQ(split(exactly200).size(), 200u);
    EXPECT_EQ(split(exactly200).back(), "200");
}

TEST(StrParse, LongLineWithFewTokens) {
    // A token of 1048576 characters must come through whole, so no fixed line length may creep
    // into the parser.
    const std::string longToken(1 << 20, 'x');
    const Tokens tokens = split(longToken + ",b");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].size(), longToken.size());
}

// The tokens of given lines, written out: LineTokens and StrParse must both give them, every
// index past the tokens is empty, and nothing is left of a line parsed before.
TEST(LineTokens, SplitLinesIntoTheGivenTokens) {
    std::string many;
    Tokens first200;
    for (int i = 1; i <= 250; ++i) {
        // Every third number is followed by two separators, so the limit of 200 must count tokens
        // and not separators.
        many += std::to_string(i) + (i % 3 == 0 ? ";;" : ",");
        if (i <= 200)
            first200.push_back(std::to_string(i));
    }
    const struct {
        std::string line;
        std::string_view separators;
        Tokens expected;
    } cases[] = {
        {"", ",;", {}},
        {" ", ",;", {" "}},
        {" ", "", {}},
        {" ", " ", {}},
        {"100.0,-5.0,0.5,1.0,0.5,0.25,0.25",
         ",;",
         {"100.0", "-5.0", "0.5", "1.0", "0.5", "0.25", "0.25"}},
        {"100.1;-5.0;0.5;1.5;0.5;0.5;0.5",
         ",;",
         {"100.1", "-5.0", "0.5", "1.5", "0.5", "0.5", "0.5"}},
        {"100.1;-5.0;0.5", " ", {"100.1;-5.0;0.5"}},
        {",,a;;;b,;,c,", ",;", {"a", "b", "c"}},
        {" a , b ;  ; c ", ",;", {" a ", " b ", "  ", " c "}},
        {" a , b ;  ; c ", "", {"a", "b", "c"}},
        {" a , b ;  ; c ", " ", {"a", ",", "b", ";", ";", "c"}},
        {"7,Alpha Town;;Kota, 107.6 ,-6.9: note",
         ",;",
         {"7", "Alpha Town", "Kota", " 107.6 ", "-6.9"}},
        {"a,b:c,d", ",;", {"a", "b"}},
        {":a,b", ",;", {}},
        {"a:b:c", ",;", {"a"}},
        {"a:b:c", " ", {"a"}},
        {"   :", ",;", {"   "}},
        {"   :", "", {}},
        {",;,,;", ",;", {}},
        {"a b(c)[d]{e}/f\\g|h;i,j", "", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {"a b(c)[d]{e}/f\\g|h;i,j", ",;", {"a b(c)[d]{e}/f\\g|h", "i", "j"}},
        {"a b(c)[d]{e}/f\\g|h;i,j", " ", {"a", "b(c)[d]{e}/f\\g|h;i,j"}},
        // A NUL byte, bytes above 127 and a tab are token characters like any other.
        {std::string("x\0y,\xff\xfe;z\t", 9), ",;", {std::string("x\0y", 3), "\xff\xfe", "z\t"}},
        {many, ",;", first200},
        {many + ":tail", ",;", first200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "'" << c.line.substr(0, 40) << "' with '" << c.separators << "'");
        LineTokens tokens;
        // The object is used twice on purpose: tokens of the first line must not show through when
        // the second has fewer.
        tokens.parse("stale,tokens,from,before", c.separators);
        tokens.parse(c.line, c.separators);
        // Has to stop the test when it fails, because the loop below uses count() to index the
        // expected tokens.
        ASSERT_EQ(tokens.count(), static_cast<int>(c.expected.size()));
        // Runs from -1 to one past the highest token number: an index without a token, 0 included,
        // gives an empty view and is not an error.
        for (int i = -1; i <= kMaxTokens + 1; ++i) {
            const std::string_view want =
                i >= 1 && i <= tokens.count()
                    ? std::string_view(c.expected[static_cast<std::size_t>(i - 1)])
                    : std::string_view{};
            EXPECT_EQ(tokens[i], want) << "token " << i;
        }
        EXPECT_EQ(split(c.line, c.separators), c.expected);
    }
}

struct StofCase {
    const char* text;
    double value;
    bool valid;
};

TEST(Stof, ReadsOnlyWellFormedNumbers) {
    // One leading blank is allowed, but a tab or a trailing blank is not. Numbers beyond the range
    // of a double are refused at both ends, 1e999 as well as 1e-999. As stof gives 0.0 for a
    // refused text, tryStof is needed to tell that from a real zero.
    const StofCase cases[] = {
        {" 12.5", 12.5, true},
        {"12.5 ", 0.0, false},
        {"1,5", 0.0, false},
        {"-2.5E2", -250, true},
        {".", 0.0, false},
        {"", 0.0, false},
        {"   ", 0.0, false},
        {"-", 0.0, false},
        {"+.5", 0.5, true},
        {"5.", 5.0, true},
        {"1e", 0.0, false},
        {"1e+3", 1000, true},
        {"\t1", 0.0, false},
        {"0x10", 0.0, false},
        {"nan", 0.0, false},
        {"inf", 0.0, false},
        {"1e999", 0.0, false},
        {"-6.1750", -6.175, true},
        // A second sign, a sign before a word, and the ends of the exponent and of the number.
        {"+-1", 0.0, false},
        {"--1", 0.0, false},
        {"-inf", 0.0, false},
        {"-nan", 0.0, false},
        {".e5", 0.0, false},
        {"1.e2", 100, true},
        {"1e+", 0.0, false},
        {"1e-999", 0.0, false},
        {"1.5.2", 0.0, false},
        {"-.5e-1", -0.05, true},
        {"1e5x", 0.0, false},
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
    // -0.0 and 0.0 compare equal, so only the sign bit proves that the sign was kept.
    EXPECT_TRUE(std::signbit(stof("-0")));
}

TEST(Stoi, ReadsLeadingDigitsLikeTheDataFilesNeed) {
    // Looser than stof: digits are read up to the first other character, and $, x or 0x starts a
    // hexadecimal number. A minus sign counts only if the whole text is a number, so "-7" gives -7
    // but "-7x" gives 7. A value too large for an int gives 0, not the nearest limit.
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

TEST(BlankControls, EveryControlCharacterBecomesABlank) {
    // Each control character gives its own blank, so CR LF leaves two. Of an escape sequence only
    // the escape byte goes; "[2J" stays as harmless text.
    EXPECT_EQ(blankControls("A\r\nB\tC\x1b[2J\x7f"), "A  B C [2J ");
    EXPECT_EQ(blankControls(std::string_view("a\0b", 3)), "a b");
    // Blanks and bytes above 127 (UTF-8, Latin-1) stay.
    EXPECT_EQ(blankControls(" Caf\xc3\xa9 \xe9 "), " Caf\xc3\xa9 \xe9 ");
}

// The characters that end a line or turn the text's direction around, in UTF-8, become one blank
// each; their neighbours in the code table stay.
TEST(BlankControls, LineSeparatorsAndDirectionOverridesBecomeBlanks) {
    // Three bytes shrink to one blank here, so the result can be shorter than the text. A sequence
    // cut off at the end is left alone. Some literals are split because a hexadecimal escape would
    // otherwise swallow the following b or c as a digit.
    const struct {
        const char* text;
        const char* blanked;
    } cases[] = {
        {"a\xc2\x85"
         "b",
         "a b"}, // U+0085
        {"a\xe2\x80\xa8"
         "b\xe2\x80\xa9"
         "c",
         "a b c"},                                                                 // U+2028, U+2029
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae", "     "}, // U+202A-E
        {"x\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "x    "},            // U+2066-9
        {"\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xc3\x85",
         "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xc3\x85"}, // neighbours, Å
        {"cut \xe2\x80", "cut \xe2\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blankControls(c.text), c.blanked) << c.text;
}

TEST(Lines, LineEnds) {
    std::vector<std::string> lines;
    // CR LF counts as one line end, a lone CR or LF as one each, so only "\n\n" produces an empty
    // line.
    forEachLine("a\r\nb\nc\rd\n\ne", [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    lines.clear();
    forEachLine("", [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_TRUE(lines.empty());
}

TEST(Lines, RecordsSkipTheHeaderAndSplitAtCommasAndSemicolons) {
    std::vector<std::string> firstFields;
    std::vector<int> counts;
    // An empty line is still a record, with a count of 0 and an empty first token; callers that
    // count records depend on it.
    forEachRecord("a:b;c\n1,x;;y\n\n2", [&](const LineTokens& tokens) {
        firstFields.emplace_back(tokens[1]);
        counts.push_back(tokens.count());
    });
    EXPECT_EQ(firstFields, (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(counts, (std::vector<int>{3, 0, 1}));
}

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr fileWith(std::string_view bytes) {
    FilePtr file(std::tmpfile(), &std::fclose);
    EXPECT_TRUE(file);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    // Without going back to the start, the reader would begin behind the bytes just written.
    std::rewind(file.get());
    return file;
}

using Status = LineReader::Status;

// What a reader gives until it stops: "Line <number> <text>", "TooLong <number>", ...
std::vector<std::string> readAll(LineReader& reader) {
    std::vector<std::string> results;
    for (;;) {
        const Status status = reader.next();
        const std::string number = std::to_string(reader.lineNumber());
        // Line and TooLong go on with the loop, while the other three leave the switch and end the
        // reading. A line that is too long therefore costs only itself, but a NUL byte gives up
        // the rest of the file.
        switch (status) {
        case Status::Line:
            results.push_back("Line " + number + " " + std::string(reader.text()));
            continue;
        case Status::TooLong:
            results.push_back("TooLong " + number);
            continue;
        case Status::NulByte:
            results.push_back("NulByte " + number);
            break;
        case Status::End:
            results.push_back("End");
            break;
        case Status::Failed:
            results.push_back("Failed");
            break;
        }
        // A stop is final.
        EXPECT_EQ(reader.next(), status);
        return results;
    }
}

TEST(LineReader, GivesTheLinesOfForEachLine) {
    const std::string texts[] = {
        "",
        "a",
        "a\r\nb\nc\rd\n\ne",
        "\r\r\n\n\n\r",
        "last\r",
        // A CR LF split between two reads, and a line that spans two reads.
        std::string(65535, 'x') + "\r\n" + std::string(70000, 'y') + "\nz",
    };
    for (const std::string& text : texts) {
        std::vector<std::string> expected;
        std::int64_t number = 0;
        forEachLine(text, [&](std::string_view line) {
            expected.push_back("Line " + std::to_string(++number) + " " + std::string(line));
        });
        expected.push_back("End");
        const FilePtr file = fileWith(text);
        // The limit of 131072 lies above the longest line, 70000 characters, so no line here may
        // be reported as too long.
        LineReader reader(file.get(), 1 << 17);
        EXPECT_EQ(readAll(reader), expected) << text.substr(0, 20);
    }
}

TEST(LineReader, LongLinesAndNulBytes) {
    using Lines = std::vector<std::string>;
    // With a limit of 4, "abcd" just fits and "abcde" does not; its CR LF is not counted, and the
    // next line is still number 3. In the last case the NUL byte comes after eight characters, and
    // NulByte wins over TooLong.
    const struct {
        std::string text;
        Lines expected;
    } cases[] = {
        {"abcd\nabcde\r\nx\n", {"Line 1 abcd", "TooLong 2", "Line 3 x", "End"}},
        {"ab\rabcdefghij", {"Line 1 ab", "TooLong 2", "End"}},
        {std::string("a\nb\0c\nd\n", 8),
         {
             "Line 1 a",
             "NulByte 2",
         }},
        {std::string("abcdefgh\0\n", 10), {"NulByte 1"}},
    };
    for (const auto& c : cases) {
        const FilePtr file = fileWith(c.text);
        LineReader reader(file.get(), 4);
        EXPECT_EQ(readAll(reader), c.expected) << c.text;
    }
    // A device of endless NUL bytes stops at once.
    const FilePtr zero(std::fopen("/dev/zero", "rb"), &std::fclose);
    ASSERT_TRUE(zero);
    // The device has neither a line end nor an end of file, so waiting for either would never
    // finish.
    LineReader reader(zero.get());
    EXPECT_EQ(readAll(reader), Lines{"NulByte 1"});
}

TEST(LineReader, AFolderCannotBeRead) {
    const FilePtr folder(std::fopen(std::filesystem::temp_directory_path().c_str(), "rb"),
                         &std::fclose);
    // Where a folder can be opened, the error comes only with the first read, and that is the case
    // tested here.
    if (!folder)
        GTEST_SKIP() << "this system opens no folder as a file";
    LineReader reader(folder.get());
    EXPECT_EQ(readAll(reader), std::vector<std::string>{"Failed"});
    // readAll has called next() once more after the failure, so the error number must outlast that
    // call.
    EXPECT_EQ(reader.errorNumber(), EISDIR);
}

} // namespace
} // namespace kev
