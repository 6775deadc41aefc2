/// @brief Numbers and keyed lines of the tab-separated measurement data file.
#include "analysis/data_file_text.h"

#include <algorithm>

namespace quavix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ParseNumber(std::string_view token) {
    const bool negative = !token.empty() && token.front() == '-';
    const std::string_view body = negative ? token.substr(1) : token;
    if (body.empty() || (negative && !IsDigit(body.back()))) return std::nullopt;
    double whole = 0.0;
    double fraction = 0.0;
    double scale = 1.0;
    bool separator = false;
    bool digit = false;
    for (char c : body) {
        if (c == '.' || c == ',') {
            if (separator) return std::nullopt;
            separator = true;
        } else if (IsDigit(c)) {
            digit = true;
            if (separator) {
                scale /= 10.0;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10.0 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    const double value = whole + fraction;
    return negative ? -value : value;
}

std::string_view TokenAt(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(std::min(at, text.size()), end - std::min(at, text.size()));
}

std::optional<std::size_t> FindToken(std::string_view text, std::string_view word) {
    if (word.empty()) return std::nullopt;
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || IsBlank(text[at - 1])) && (end == text.size() || IsBlank(text[end]))) return at;
    }
    return std::nullopt;
}

std::optional<KeyedValue> FindKey(std::string_view text, std::size_t from, std::string_view key) {
    for (std::size_t line = from; line < text.size();) {
        const std::size_t lf = text.find('\n', line);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        const std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        const std::string_view content = text.substr(line, end - line);
        const std::size_t tab = content.find('\t');
        if (tab != std::string_view::npos && content.substr(0, tab) == key) {
            if (const auto value = ParseNumber(TokenAt(content, tab + 1))) return KeyedValue{*value, next};
        }
        line = next;
    }
    return std::nullopt;
}

}  // namespace quavix
