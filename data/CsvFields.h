// The fields of a CSV line, and text made into a CSV field (RFC 4180 quoting).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// Splits one line at every `separator` outside quotes; empty fields are kept, nothing is
// trimmed. A field that starts with '"' is quoted: it holds everything up to the next lone '"',
// and "" in it stands for one '"'; a quote inside an unquoted field is an ordinary character.
// Returns nothing when a quoted field is not closed on the line, or its closing quote is followed
// by anything but the separator.
std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, char separator);

// The same into `fields`, whose strings are reused, so that a loop over many lines allocates
// nothing once they are long enough; false where the other gives nothing.
bool splitCsvLine(std::string_view line, char separator, std::vector<std::string>& fields);

// Whether `character` appears in the line outside quoted fields.
bool appearsOutsideQuotes(std::string_view line, char character);

// The separator Excel's first line "sep=;" (or "sep=," or "sep=" and a tab) names, or nothing for
// any other line. Such a line is no header: the batch and the soil log both skip it.
std::optional<char> excelSeparator(std::string_view line);

// Where a record stands at the end of a line, as splitCsvLine would read it.
enum class QuotedFieldEnd {
    Closed, // no quoted field is open at the line end
    Open,   // a quoted field goes on past the line end: RFC 4180 lets it hold line breaks
    Broken, // a closing quote is followed by something other than the separator
};

// Where a record stands at the end of `line`; `inQuotedField` says that the line begins inside a
// quoted field, going on from the line before. A field that starts with '"' is quoted, "" in it
// is one '"', and a quote elsewhere is text, as splitCsvLine has it.
QuotedFieldEnd quotedFieldAtEnd(std::string_view line, char separator, bool inQuotedField);

// The text as a field of a comma-separated line: in quotes, with each '"' doubled, when it holds
// a comma, a quote, CR or LF; as it is otherwise.
std::string csvField(std::string_view text);

// The same for a line separated by `separator`: quoted also when it holds the separator.
std::string csvField(std::string_view text, char separator);

// The text read as Windows-1252, the code page of spreadsheets on Windows set to Indonesian or
// English, written as UTF-8; its five unassigned bytes become U+FFFD.
std::string windows1252ToUtf8(std::string_view text);

} // namespace kev
