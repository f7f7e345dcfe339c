/*
 * Reads and writes CSV text and converts Windows-1252 bytes to UTF-8. The splitter needs a
 * complete record and refuses a quote left open, while quotedFieldAtEnd carries that open state
 * from one line to the next, so it can tell where a record spanning several lines ends. A field
 * written by csvField comes back unchanged from splitCsvLine when both use the same separator.
 */
#include "data/CsvFields.h"

#include "data/Routines.h"

namespace kev {

std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, char separator) {
    std::vector<std::string> fields;
    if (!splitCsvLine(line, separator, fields))
        return std::nullopt;
    return fields;
}

// Refills the strings already in the vector, so a caller that passes the same one for many lines
// saves allocations. An empty line gives one empty field, and "a," gives two. On false, the vector
// holds a partial mix of new and old fields and must not be used.
bool splitCsvLine(std::string_view line, char separator, std::vector<std::string>& fields) {
    std::size_t count = 0;
    std::size_t at = 0;
    for (;;) {
        if (count == fields.size())
            fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        if (at < line.size() && line[at] == '"') {
            for (++at;; ++at) {
                if (at == line.size())
                    return false; // not closed on this line
                if (line[at] != '"') {
                    field += line[at];
                    continue;
                }
                // A doubled quote stands for one quote in the field: "a""b",c gives a"b and c.
                if (at + 1 < line.size() && line[at + 1] == '"') {
                    field += '"';
                    ++at;
                    continue;
                }
                ++at;
                break;
            }
            // After the closing quote only a separator or the end may follow, so "a"b is refused.
            if (at < line.size() && line[at] != separator)
                return false;
        } else {
            // A quote inside an unquoted field is plain text. After a trailing separator, at
            // equals the line's size, which find and substr both accept, giving an empty last
            // field.
            const std::size_t end = std::min(line.find(separator, at), line.size());
            field.assign(line.substr(at, end - at));
            at = end;
        }
        if (at == line.size()) {
            fields.resize(count);
            return true;
        }
        ++at; // the separator
    }
}

bool appearsOutsideQuotes(std::string_view line, char character) {
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted; // a doubled quote toggles twice
        else if (c == character && !quoted)
            return true;
    }
    return false;
}

std::optional<char> excelSeparator(std::string_view line) {
    // Tabs are not trimmed, because a tab here may be the separator being declared.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    if (line.size() != 5 || asciiLowerCase(line.substr(0, 4)) != "sep=")
        return std::nullopt;
    const char separator = line[4];
    if (separator == ',' || separator == ';' || separator == '\t')
        return separator;
    return std::nullopt;
}

// Pass false for the first line of a record and, after Open, true for the next. With commas, a,"b
// gives Open; then c",d read with true gives Closed, because its quote stands before a separator.
QuotedFieldEnd quotedFieldAtEnd(std::string_view line, char separator, bool inQuotedField) {
    // Only the quotes matter: outside a quoted field, one opens a field where the field begins;
    // inside, a lone one closes it. The bytes are looked at one by one: for the short lines of a
    // batch, cheaper than a search from each quote to the next.
    bool quoted = inQuotedField;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '"')
            continue;
        if (!quoted) {
            // A quote in the middle of an unquoted field opens nothing, as in splitCsvLine.
            quoted = at == 0 || line[at - 1] == separator;
        } else if (at + 1 == line.size() || line[at + 1] == separator) {
            quoted = false;
        } else if (line[at + 1] == '"') {
            ++at; // a quote in the field
        } else {
            return QuotedFieldEnd::Broken;
        }
    }
    return quoted ? QuotedFieldEnd::Open : QuotedFieldEnd::Closed;
}

std::string csvField(std::string_view text) {
    return csvField(text, ',');
}

std::string csvField(std::string_view text, char separator) {
    // A comma forces quotes whatever the separator, so 1,5 is quoted in a semicolon file too.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos &&
        text.find(separator) == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string windows1252ToUtf8(std::string_view text) {
    // The code points of 0x80..0x9F; 0xFFFD where the code page assigns none.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 2);
    for (const char c : text) {
        // Plain char may be signed; without the cast, high bytes would turn negative and miss the
        // range tests below.
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0xA0 up equal their code points. So 0xE9 becomes C3 A9, while 0x80 goes
        // through the table to 0x20AC and becomes E2 82 AC.
        const char32_t code = byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

} // namespace kev
