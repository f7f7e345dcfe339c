// Tables of the names users may type for a value (units, formats, soil words): a name is found
// whatever its letter case and the blanks around it.
#pragma once

#include "data/Routines.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kev {

template <typename T, std::size_t Count>
using NameTable = std::array<std::pair<std::string_view, T>, Count>;

// The value `text` names in `names`, its letter case and surrounding blanks aside; none when it
// names none.
template <typename T, std::size_t Count>
std::optional<T> named(const NameTable<T, Count>& names, std::string_view text) {
    const std::string name = asciiLowerCase(trimControls(text));
    for (const auto& [known, value] : names)
        if (name == known)
            return value;
    return std::nullopt;
}

// The first name of `value` in `names`; empty when it has none.
template <typename T, std::size_t Count>
std::string_view nameOf(const NameTable<T, Count>& names, T value) {
    for (const auto& [name, known] : names)
        if (known == value)
            return name;
    return {};
}

} // namespace kev
