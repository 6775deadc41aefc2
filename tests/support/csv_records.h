// Comma-separated values read as RFC 4180 has them, written apart from the program's own writer:
// records end in CR LF, a field in double quotes may hold commas, line breaks and quotes (doubled).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quavix::testing {

using CsvRecord = std::vector<std::string>;

/// The records of `text`; none when it breaks the rules: a quote within an unquoted field, text
/// after a closing quote, a quote left open, a record that does not end in CR LF.
inline std::optional<std::vector<CsvRecord>> CsvRecords(std::string_view text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {  // a quoted field, up to its closing quote
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] != '"') {
                    field += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            for (; i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n'; ++i) {
                if (text[i] == '"') return std::nullopt;
                field += text[i];
            }
        }
        record.push_back(std::move(field));
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        if (text.substr(i, 2) != "\r\n") return std::nullopt;
        i += 2;
        records.push_back(std::move(record));
        record.clear();
    }
    return records;
}

}  // namespace quavix::testing
