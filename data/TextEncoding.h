// The program's texts are UTF-8. These convert at the edges where another encoding comes in or
// goes out: the 8-bit place table (Latin-1) and the text report saved as 8-bit text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kev {

// Whether the text is well-formed UTF-8 throughout.
bool isUtf8(std::string_view text);

// Latin-1 bytes as UTF-8: every byte is the character of the same code.
std::string latin1ToUtf8(std::string_view text);

// The text with every byte that does not belong to a well-formed UTF-8 sequence (a stray byte, a
// sequence cut short, an overlong form, a surrogate, a code beyond U+10FFFF) replaced by U+FFFD,
// one for each such byte; well-formed text comes back as it is.
std::string validUtf8(std::string_view text);

// The code points of UTF-8 text; a byte that does not belong to a well-formed sequence is U+FFFD.
std::u32string utf8CodePoints(std::string_view text);

// A character of UTF-8 text that Latin-1 cannot hold, as the text holds it ("東"), and its code
// point.
struct Beyond8Bit {
    std::string character;
    char32_t code = 0;
};

// UTF-8 text as Latin-1 bytes, or the first character Latin-1 cannot hold. Bytes that are not
// UTF-8 count as the character U+FFFD, which Latin-1 cannot hold either.
struct Latin1Text {
    std::string bytes;
    std::optional<Beyond8Bit> beyond;
};
Latin1Text utf8ToLatin1(std::string_view text);

} // namespace kev
