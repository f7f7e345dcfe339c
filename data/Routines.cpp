#include "data/Routines.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>

namespace kev {

namespace {

// Membership of the 256 byte values in a separator set.
class CharSet {
public:
    explicit CharSet(std::string_view chars) {
        for (char c : chars) {
            const auto byte = static_cast<unsigned char>(c);
            bits_[byte >> 6] |= std::uint64_t{1} << (byte & 63);
        }
    }
    bool contains(char c) const {
        const auto byte = static_cast<unsigned char>(c);
        return (bits_[byte >> 6] >> (byte & 63)) & 1;
    }

private:
    std::array<std::uint64_t, 4> bits_{};
};

} // namespace

void StrParse(std::string_view DataLine, std::string_view Separator, int& NT, TokLis& TK) {
    LineTokens tokens;
    tokens.parse(DataLine, Separator);
    NT = tokens.count();
    // Entry 0 and the entries past the last token are empty views.
    for (int i = 0; i <= kMaxTokens; ++i)
        TK[static_cast<std::size_t>(i)].assign(tokens[i]);
}

void LineTokens::parse(std::string_view DataLine, std::string_view Separator) {
    count_ = 0;
    const CharSet separators(Separator.empty() ? kDefaultSeparators : Separator);
    if (const auto colon = DataLine.find(':'); colon != std::string_view::npos)
        DataLine = DataLine.substr(0, colon);

    const std::size_t end = DataLine.size();
    std::size_t pos = 0;
    while (count_ < kMaxTokens) {
        while (pos < end && separators.contains(DataLine[pos]))
            ++pos;
        if (pos == end)
            break;
        const std::size_t start = pos;
        while (pos < end && !separators.contains(DataLine[pos]))
            ++pos;
        tokens_[static_cast<std::size_t>(++count_)] = DataLine.substr(start, pos - start);
    }
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Steps over an optional '+' or '-' at position i; true for '-'.
bool takeSign(std::string_view s, std::size_t& i) {
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        return s[i++] == '-';
    return false;
}

std::string_view skipLeadingBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

int hexDigit(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<double> tryStof(std::string_view s) {
    s = skipLeadingBlanks(s);
    std::size_t i = 0;
    const bool negative = takeSign(s, i);
    // from_chars in the general format reads digits with an optional '.' and exponent, and so the
    // grammar of this reading, once the text after the sign starts with a digit or the point:
    // neither a second sign nor "inf" or "nan" do. It reads no '+' and never looks at the locale.
    // One pass, which must end at the text's end.
    if (i == s.size() || !(isDigit(s[i]) || s[i] == '.'))
        return std::nullopt;
    double value = 0.0;
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data() + i, last, value, std::chars_format::general);
    // A magnitude beyond the range of a double, huge or tiny, is not a number the program uses.
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return negative ? -value : value;
}

double stof(std::string_view s) {
    return tryStof(s).value_or(0.0);
}

std::int32_t stoi(std::string_view s) {
    s = skipLeadingBlanks(s);
    std::size_t i = 0;
    const bool negative = takeSign(s, i);
    int base = 10;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }

    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    bool overflow = false;
    while (i < s.size()) {
        const int digit = base == 16 ? hexDigit(s[i]) : (isDigit(s[i]) ? s[i] - '0' : -1);
        if (digit < 0)
            break;
        value = value * base + digit;
        if (value > kLimit) {
            overflow = true;
            value = kLimit;
        }
        ++i;
    }
    if (overflow)
        return 0;
    if (i == s.size()) {
        const std::int64_t signedValue = negative ? -value : value;
        if (signedValue > std::numeric_limits<std::int32_t>::max())
            return 0;
        return static_cast<std::int32_t>(signedValue);
    }
    // The number stops early: only the digits read so far count, without their sign.
    return value > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(value);
}

std::string_view trimControls(std::string_view s) {
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= 32)
        --last;
    return s.substr(first, last - first);
}

std::string asciiLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

namespace {

// The length of the control, line-breaking or direction character whose UTF-8 form starts `s`,
// or 0.
std::size_t breakingCharacterLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.size() >= 2 && byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F)
        return 2; // U+0080 to U+009F, the C1 controls (U+0085 is next line)
    if (s.size() >= 3 && byte(0) == 0xE2 &&
        ((byte(1) == 0x80 && (byte(2) == 0x8E || byte(2) == 0x8F)) || // U+200E, U+200F marks
         (byte(1) == 0x80 && byte(2) >= 0xA8 && byte(2) <= 0xAE) ||   // U+2028 to U+202E
         (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9)))    // U+2066 to U+2069
        return 3;
    return 0;
}

} // namespace

std::string blankControls(std::string_view s) {
    std::string text;
    text.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 32 || c == 127) {
            text += ' ';
        } else if (const std::size_t length = c >= 0xC2 ? breakingCharacterLength(s.substr(i)) : 0;
                   length != 0) {
            text += ' ';
            i += length - 1;
        } else {
            text += s[i];
        }
    }
    return text;
}

LineReader::LineReader(std::FILE* file, std::size_t maxLength)
    : file_(file), maxLength_(maxLength), buffer_(std::size_t{1} << 16) {}

bool LineReader::fill() {
    position_ = 0;
    filled_ = 0;
    if (errorNumber_ != 0)
        return false;
    errno = 0;
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (filled_ == 0 && std::ferror(file_))
        errorNumber_ = errno != 0 ? errno : EIO;
    return filled_ > 0;
}

LineReader::Status LineReader::next() {
    if (stopped_)
        return *stopped_;
    line_.clear();
    bool started = false;
    bool tooLong = false;
    for (;;) {
        if (position_ == filled_ && !fill()) {
            if (errorNumber_ != 0)
                return *(stopped_ = Status::Failed);
            if (!started)
                return *(stopped_ = Status::End);
            ++lineNumber_; // a last line without a line end
            return tooLong ? Status::TooLong : Status::Line;
        }
        started = true;
        const char* const begin = buffer_.data() + position_;
        const char* const end = buffer_.data() + filled_;
        const char* stop = begin;
        while (stop != end && *stop != '\n' && *stop != '\r' && *stop != '\0')
            ++stop;
        const auto count = static_cast<std::size_t>(stop - begin);
        if (!tooLong && line_.size() + count > maxLength_) {
            tooLong = true;
            line_.clear();
        }
        if (!tooLong)
            line_.append(begin, count);
        position_ += count;
        if (stop == end)
            continue;
        ++position_;
        ++lineNumber_;
        if (*stop == '\0') {
            line_.clear();
            return *(stopped_ = Status::NulByte);
        }
        // A CR followed by an LF ends the line with both; a lone CR ends it by itself.
        if (*stop == '\r' && (position_ < filled_ || fill()) && buffer_[position_] == '\n')
            ++position_;
        return tooLong ? Status::TooLong : Status::Line;
    }
}

} // namespace kev
