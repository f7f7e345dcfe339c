#include "motions/Suite.h"

namespace kev {

std::string_view suiteRuleCode(SuiteRule) {
    return "no-header";
}

std::string suiteErrorText(const SuiteError& error) {
    return std::string(suiteRuleCode(error.rule));
}

SuiteRead readSuiteCsv(std::string_view, const std::filesystem::path&) {
    return {{}, SuiteError{0, SuiteRule::NoHeader, ""}};
}

std::string suiteCsvText(const Suite&) {
    return {};
}

} // namespace kev
