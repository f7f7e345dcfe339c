/*
 * Trims and lower-cases the text, then tries each table entry's code and aliases in turn; the
 * first match wins.
 */
#include "seismic/SiteClass.h"

#include "data/Routines.h"

#include <string>

namespace kev {

std::optional<SiteClass> siteClassFromCode(std::string_view code) {
    const std::string lower = asciiLowerCase(trimControls(code));
    // Blank text would otherwise match the empty code of SiteClass::All.
    if (lower.empty())
        return std::nullopt;
    for (const SiteClassFacts& facts : kSiteClasses) {
        if (lower == asciiLowerCase(facts.code))
            return facts.id;
        for (const std::string_view alias : facts.aliases)
            if (lower == alias)
                return facts.id;
    }
    return std::nullopt;
}

} // namespace kev
