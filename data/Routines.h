// The line tokenizer and the lenient number conversions that every data file and every edit box
// goes through.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// Token list of one line: entries 1..200 hold the tokens, entry 0 is unused so that the indices
// match the ones the data formats are described with.
inline constexpr int kMaxTokens = 200;
using TokLis = std::array<std::string, kMaxTokens + 1>;

// Separator set used when the caller passes an empty one.
inline constexpr std::string_view kDefaultSeparators = " ,;:()[]{}/\\|";

// Splits DataLine into tokens at runs of separator characters. Text from the first ':' on is
// ignored whatever the separator set; separators at either end produce nothing and a run of them
// counts as one; at most 200 tokens are kept. Nothing is trimmed. NT receives the token count and
// TK[1..NT] the tokens; every other entry of TK is left empty.
void StrParse(std::string_view DataLine, std::string_view Separator, int& NT, TokLis& TK);

// The tokens of one line as views into it, split with the rules of StrParse; the line must outlive
// them. Entry i for 1 <= i <= count() is token i; any other index gives an empty view, as the
// entries of a TokLis past its tokens are empty.
class LineTokens {
public:
    void parse(std::string_view DataLine, std::string_view Separator);
    int count() const { return count_; }
    std::string_view operator[](int i) const {
        return i >= 1 && i <= count_ ? tokens_[static_cast<std::size_t>(i)] : std::string_view{};
    }

private:
    std::array<std::string_view, kMaxTokens + 1> tokens_{};
    int count_ = 0;
};

// Reads a decimal number: leading blanks, an optional sign, digits with an optional '.', an
// optional exponent, and nothing after it (a trailing blank included). The decimal point is
// always '.'. Returns nothing for any other text and for values beyond the range of a double.
std::optional<double> tryStof(std::string_view s);

// tryStof, with 0 for text that is not a well-formed number.
double stof(std::string_view s);
// For std::string arguments, which would otherwise find std::stof (float, throwing) through
// argument-dependent lookup; an unqualified call with a std::string is ambiguous and fails to
// compile, so write kev::stof.
inline double stof(const std::string& s) {
    return stof(std::string_view(s));
}
inline double stof(const char* s) {
    return stof(std::string_view(s));
}

// Reads an integer: leading blanks, an optional sign, then decimal digits or a hexadecimal number
// introduced by '$', 'x', 'X', "0x" or "0X". When the number does not run to the end of the text,
// the result is the value of the digits read so far without the sign; text with no digit gives 0.
// A value outside the 32-bit range gives 0.
std::int32_t stoi(std::string_view s);
inline std::int32_t stoi(const std::string& s) {
    return stoi(std::string_view(s));
}
inline std::int32_t stoi(const char* s) {
    return stoi(std::string_view(s));
}

// Calls `onLine` with every line of `text`, without its line end. Lines end with LF, CR LF or a
// lone CR; a final line without a line end is still a line, an empty text has no lines.
template <typename OnLine> void forEachLine(std::string_view text, OnLine&& onLine) {
    // A plain scan: find_first_of looks each character up in the set with a library call.
    const std::size_t size = text.size();
    std::size_t start = 0;
    while (start < size) {
        std::size_t end = start;
        while (end < size && text[end] != '\n' && text[end] != '\r')
            ++end;
        onLine(text.substr(start, end - start));
        if (end == size)
            return;
        start = end + ((text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? 2 : 1);
    }
}

// Calls `onRecord(tokens)` with the LineTokens of every line of a data file after its header line,
// which is never looked at; each line is split with the separators ",;".
template <typename OnRecord> void forEachRecord(std::string_view text, OnRecord&& onRecord) {
    LineTokens tokens;
    bool header = true;
    forEachLine(text, [&](std::string_view line) {
        if (header) {
            header = false;
            return;
        }
        tokens.parse(line, ",;");
        onRecord(static_cast<const LineTokens&>(tokens));
    });
}

// The text with the characters at or below the blank (code <= 32) removed from both ends.
std::string_view trimControls(std::string_view s);

// Reads a coordinate text: blanks and control characters around it are dropped, and text that is
// not a number gives nothing.
inline std::optional<double> readCoordinate(std::string_view text) {
    return tryStof(trimControls(text));
}

// The text with the ASCII letters A to Z in lower case; every other byte as it is.
std::string asciiLowerCase(std::string_view text);

// The text with every control character (codes below 32, and 127) replaced by a blank, and so are
// the UTF-8 forms of the C1 controls (U+0080 to U+009F, U+0085 among them) and of the characters
// that break a line or turn the direction of the text around it (U+200E, U+200F, U+2028, U+2029,
// U+202A to U+202E, U+2066 to U+2069), each by one blank: typed or read text that goes into a line
// of a file can neither break the line nor hide in it or disguise it. Bytes that are not UTF-8 stay
// as they are.
std::string blankControls(std::string_view s);

// The longest line a LineReader passes on, without its line end.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;

// Reads the lines of an open file one at a time, in constant memory, with the line ends of
// forEachLine (LF, CR LF or a lone CR).
class LineReader {
public:
    enum class Status {
        Line,    // text() holds the line, without its line end
        TooLong, // the line is longer than the limit; it was read to its end but not kept
        NulByte, // the line holds a NUL byte: the file is no text, reading stops
        End,     // the file has no more lines
        Failed,  // the file could not be read; errorNumber() holds the system's error
    };

    explicit LineReader(std::FILE* file, std::size_t maxLength = kMaxLineLength);

    // The next line. After NulByte, End or Failed, every further call returns the same again.
    Status next();
    // The line of the last Line result.
    std::string_view text() const { return line_; }
    // The number, from 1, of the line the last Line, TooLong or NulByte result is about.
    std::int64_t lineNumber() const { return lineNumber_; }
    int errorNumber() const { return errorNumber_; }

private:
    bool fill();

    std::FILE* file_;
    std::size_t maxLength_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::string line_;
    std::int64_t lineNumber_ = 0;
    int errorNumber_ = 0;
    std::optional<Status> stopped_;
};

} // namespace kev
