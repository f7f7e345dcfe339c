#include "data/CsvFields.h"

namespace kev {

std::optional<std::vector<std::string>> splitCsvLine(std::string_view line, char separator) {
    std::vector<std::string> fields;
    if (!splitCsvLine(line, separator, fields))
        return std::nullopt;
    return fields;
}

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
                if (at + 1 < line.size() && line[at + 1] == '"') {
                    field += '"';
                    ++at;
                    continue;
                }
                ++at;
                break;
            }
            if (at < line.size() && line[at] != separator)
                return false;
        } else {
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

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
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

} // namespace kev
