/*
 * Checks UTF-8 and converts between it, Latin-1 and code points. The UTF-8 readers share one loop:
 * utf8SequenceLength measures the sequence at the current position, and the loop then moves on by
 * that length. A length of 0 marks a byte that belongs to no sequence, and each caller decides
 * what that means: refuse the text, put U+FFFD in its place, or stop.
 */
#include "data/TextEncoding.h"

namespace kev {

namespace {

// The length of the well-formed UTF-8 sequence that starts `text` (not empty), or 0: a stray
// byte, a sequence cut short, an overlong form, a surrogate, a code beyond U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Bounds for the second byte alone; later bytes may be 0x80 to 0xBF. Narrowing them by the
    // lead byte is enough to refuse the bad ranges: E0 80 80 fails because 0x80 is below 0xA0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong forms of codes below 0x80, so they end in the last
    // branch and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // overlong below
        high = lead == 0xED ? 0x9F : 0xBF; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // beyond U+10FFFF above
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// Expects one whole sequence that utf8SequenceLength has accepted, since nothing is checked here.
// The lead byte gives the top bits and each later byte six more: C3 A9 is 3 << 6 | 0x29 = 0xE9.
char32_t codePoint(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        return (char32_t{byte(0) & 0x1Fu} << 6) | (byte(1) & 0x3Fu);
    case 3:
        return (char32_t{byte(0) & 0x0Fu} << 12) | (char32_t{byte(1) & 0x3Fu} << 6) |
               (byte(2) & 0x3Fu);
    default:
        return (char32_t{byte(0) & 0x07u} << 18) | (char32_t{byte(1) & 0x3Fu} << 12) |
               (char32_t{byte(2) & 0x3Fu} << 6) | (byte(3) & 0x3Fu);
    }
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // Two bytes hold every code from 0x80 to 0xFF: 0xE9 becomes 0xC0 | 3 = C3 and 0x80 |
            // 0x29 = A9.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::string validUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length == 0) {
            valid += kReplacement;
            // Only one byte is skipped, so that a good character right after a broken sequence
            // survives: E2 82 41 gives U+FFFD twice, then "A".
            ++i;
        } else {
            valid += text.substr(i, length);
            i += length;
        }
    }
    return valid;
}

std::u32string utf8CodePoints(std::string_view text) {
    std::u32string codes;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text.substr(i));
        codes += length == 0 ? char32_t{0xFFFD} : codePoint(text.substr(i, length));
        i += length == 0 ? 1 : length;
    }
    return codes;
}

Latin1Text utf8ToLatin1(std::string_view text) {
    Latin1Text result;
    result.bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length == 0) {
            result.beyond = Beyond8Bit{std::string(kReplacement), 0xFFFD};
            return result;
        }
        const std::string_view sequence = text.substr(i, length);
        const char32_t code = codePoint(sequence);
        if (code > 0xFF) {
            // On this early return, bytes keeps the part converted so far, so a caller has to look
            // at beyond before using it.
            result.beyond = Beyond8Bit{std::string(sequence), code};
            return result;
        }
        result.bytes += static_cast<char>(code);
        i += length;
    }
    return result;
}

} // namespace kev
