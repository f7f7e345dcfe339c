// The words of the program's languages that the core writes, one table per language: here, what
// a refused run says. Each output says it in the language it speaks: kevcalc and its batch in
// English, the window in its own.
#pragma once

#include "results/Refusal.h"

#include <optional>
#include <string>

namespace kev {

enum class Language {
    Indonesian, // the window's, and the PDF report's by default
    English,    // kevcalc's
};

// The refusal in `language`: the Indonesian table holds what the Indonesian window shows, the
// English one what kevcalc prints and the English window shows.
std::string refusalText(const Refusal& refusal, Language language);

// The same for a run's refusal; empty for a run that went through.
std::string refusalText(const std::optional<Refusal>& refusal, Language language);

} // namespace kev
