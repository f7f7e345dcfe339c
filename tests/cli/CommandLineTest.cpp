// kevcalc's command line as it is read: the words an option takes, and the option a mistyped one
// may have meant.
#include "cli/CommandLine.h"
#include "cli/Kevcalc.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kev {
namespace {

// A refusal is one line on standard error, with exit code 2.
std::string refusalOf(const std::vector<std::string>& args) {
    const CommandLine line = parseCommandLine(args);
    EXPECT_EQ(line.exitCode, kExitUsage) << testing::PrintToString(args);
    EXPECT_TRUE(line.error.starts_with("kevcalc: ")) << line.error;
    EXPECT_EQ(std::count(line.error.begin(), line.error.end(), '\n'), 1) << line.error;
    EXPECT_TRUE(line.error.ends_with("\n")) << line.error;
    return line.error;
}

TEST(CommandLine, OptionValuesOutsideTheirWordsAreRefusedWithTheWordsListed) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--format", "xml"}, "kevcalc: --format: xml not in {text,json} (see kevcalc --help)\n"},
        {{"--format", "JSON"}, "--format: JSON not in {text,json}"},
        {{"--spectrum-format", "etabs"}, "--spectrum-format: etabs not in {csi,plain}"},
        {{"--spectrum-kind", "MCER"}, "--spectrum-kind: MCER not in {design,mcer}"},
        {{"--chart-format", "jpg"}, "--chart-format: jpg not in {png,svg,pdf}"},
        {{"--output-dialect", "tab"}, "--output-dialect: tab not in {comma,semicolon}"},
        {{"--lang", "fr"}, "--lang: fr not in {id,en}"},
        {{"--risk", "V"}, "--risk: V not in {I,II,III,IV}"},
        {{"--class", "SG"}, "--class: SG not in {all,SA,SBC,SC,SD,SE,SF}"},
        {{"--class", "SA,SD"}, "--class: SA,SD not in"},
        // A value holding a line break stays on one line.
        {{"--format", "te\nxt"}, "--format: te xt not in {text,json}"},
    };
    for (const auto& c : cases)
        EXPECT_NE(refusalOf(c.args).find(c.message), std::string::npos)
            << testing::PrintToString(c.args);
}

// The value goes on as typed, to the reader of the option that spells it the same way.
TEST(CommandLine, EveryWordAndSpellingTheReadersTakeIsKept) {
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> Options::*option;
        const char* value;
    } cases[] = {
        {{"--format", "json"}, &Options::format, "json"},
        {{"--format=text"}, &Options::format, "text"},
        {{"--spectrum-format", "plain"}, &Options::spectrumFormat, "plain"},
        {{"--spectrum-kind", "mcer"}, &Options::spectrumKind, "mcer"},
        {{"--chart-format", "SVG"}, &Options::chartFormat, "SVG"},
        {{"--output-dialect", "semicolon"}, &Options::outputDialect, "semicolon"},
        {{"--lang", "en"}, &Options::lang, "en"},
        {{"--risk", "iv"}, &Options::risk, "iv"},
        {{"--risk", " II "}, &Options::risk, " II "},
        {{"--class", "d"}, &Options::siteClass, "d"},
        {{"--class", "sb"}, &Options::siteClass, "sb"},
        {{"--class", " se\t"}, &Options::siteClass, " se\t"},
        {{"--class", "ALL"}, &Options::siteClass, "ALL"},
        {{"--class", "F"}, &Options::siteClass, "F"}, // read here, refused by the run
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The options that need another are given it.
        if (c.option == &Options::spectrumFormat || c.option == &Options::spectrumKind)
            args.insert(args.end(), {"--spectrum", "s.txt"});
        if (c.option == &Options::chartFormat)
            args.insert(args.end(), {"--chart", "c"});
        if (c.option == &Options::outputDialect)
            args.insert(args.end(), {"--csv", "-"});
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.exitCode, std::nullopt) << testing::PrintToString(args) << line.error;
        EXPECT_EQ(line.options.*c.option, std::optional<std::string>(c.value))
            << testing::PrintToString(args);
    }
}

TEST(CommandLine, HelpComesBeforeARefusedValue) {
    const CommandLine line = parseCommandLine({"--format", "xml", "--help"});
    EXPECT_EQ(line.exitCode, kExitSuccess);
    EXPECT_TRUE(line.output.starts_with("Usage: kevcalc")) << line.output;
}

TEST(CommandLine, AMistypedOptionSuggestsTheNearest) {
    const struct {
        std::vector<std::string> args;
        const char* ending;
    } cases[] = {
        {{"--clas", "SD"}, " --clas (did you mean --class?)\n"},
        {{"--clas=SD"}, " --clas=SD (did you mean --class?)\n"},
        {{"--calss", "SD"}, "(did you mean --class?)\n"}, // two letters swapped: one edit
        {{"--spectrumformat", "csi"}, "(did you mean --spectrum-format?)\n"},
        {{"--chartsize", "1x1"}, "(did you mean --chart-size?)\n"},
        {{"--lattitude", "1"}, "(see kevcalc --help)\n"},    // too far from --lat
        {{"--s2", "0.3"}, "(did you mean --ss or --s1?)\n"}, // as near to both
        {{"--lng", "1"}, "(did you mean --lang?)\n"},
        {{"--outptu", "x"}, "(did you mean --output?)\n"},
        {{"--bogus"}, " --bogus (see kevcalc --help)\n"},
        {{"--lon", "1", "extra"}, " extra (see kevcalc --help)\n"}, // not an option at all
        {{"--x"}, " --x (see kevcalc --help)\n"},
        // Among several left over, the first that is a slip away, named.
        {{"--bogus", "--formt", "json"}, "(did you mean --format for --formt?)\n"},
        {{"--lon", "1", "--lat", "2", "--tmaxx=3", "--bogus"},
         "(did you mean --tmax for --tmaxx?)\n"},
    };
    for (const auto& c : cases) {
        const std::string message = refusalOf(c.args);
        EXPECT_NE(message.find("not expected"), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with(c.ending)) << testing::PrintToString(c.args) << message;
    }
}

} // namespace
} // namespace kev
