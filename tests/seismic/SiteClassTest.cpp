/*
 * Checks siteClassFromCode against a table of typed names, then against the word list in the shell
 * completion script, read as text from the source tree. The second test works both ways: each
 * offered word must parse, and each kSiteClasses entry except SF must be offered.
 */
#include "seismic/SiteClass.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace kev {
namespace {

// Case, surrounding blanks and the leading S don't matter, so " c " gives SC, but "S" alone or a
// list gives no class.
TEST(SiteClass, NamesAUserTypesGiveTheClass) {
    const struct {
        const char* typed;
        std::optional<SiteClass> expected;
    } cases[] = {
        {"SA", SiteClass::SA},   {"a", SiteClass::SA},    {"SBC", SiteClass::SBC},
        {"sb", SiteClass::SBC},  {"B", SiteClass::SBC},   {"sC", SiteClass::SC},
        {" c ", SiteClass::SC},  {"Sd", SiteClass::SD},   {"e", SiteClass::SE},
        {"ALL", SiteClass::All}, {"SF", SiteClass::SF},   {"f", SiteClass::SF},
        {"S", std::nullopt},     {"BC", std::nullopt},    {"SBB", std::nullopt},
        {"G", std::nullopt},     {"SA,SD", std::nullopt}, {"", std::nullopt},
        {"Semua", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(siteClassFromCode(c.typed), c.expected) << '"' << c.typed << '"';
}

// The shell completion offers exactly the names that select a computed class or all of them.
TEST(SiteClass, TheCompletionOffersTheNamesTheProgramAccepts) {
    std::ifstream file(KEV_SOURCE_DIR "/assets/completion/kevcalc");
    ASSERT_TRUE(file) << "the completion file is missing";
    std::stringstream text;
    text << file.rdbuf();
    const std::string completion = text.str();
    // The match holds iterators into completion, so that string must outlive it unchanged.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        completion, match, std::regex(R"(--class\)\s*COMPREPLY=\(\$\(compgen -W '([^']*)')")));
    std::set<std::string> offered;
    std::istringstream words(match[1].str());
    for (std::string word; words >> word;) {
        const auto named = siteClassFromCode(word);
        // Stops here on an unknown word, since the next line dereferences the result.
        ASSERT_TRUE(named.has_value()) << word;
        EXPECT_NE(*named, SiteClass::SF) << "SF is always refused";
        offered.insert(word);
    }
    for (const SiteClassFacts& facts : kSiteClasses) {
        if (facts.id == SiteClass::SF)
            continue;
        // The set compares case, so codes must be offered exactly as spelled in the table, and All
        // as "all".
        EXPECT_EQ(offered.count(facts.id == SiteClass::All ? "all" : std::string(facts.code)), 1U)
            << facts.item;
    }
}

} // namespace
} // namespace kev
