/// @brief Numbers and words of the tab-separated measurement data file.
#include "analysis/data_file_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace quavix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Longer than any double written in full ("%f" of the largest is 316 characters).
constexpr std::size_t kLongestNumber = 400;

}  // namespace

std::optional<double> ParseNumber(std::string_view token) {
    if (token.size() > kLongestNumber) return std::nullopt;
    const bool negative = token.starts_with('-');
    std::size_t at = negative ? 1 : 0;
    std::size_t comma = std::string_view::npos;
    bool separator = false;
    bool digit = false;
    for (; at < token.size() && token[at] != 'e' && token[at] != 'E'; ++at) {
        const char c = token[at];
        if (c == '.' || c == ',') {
            if (separator) return std::nullopt;
            separator = true;
            if (c == ',') comma = at;
        } else if (IsDigit(c)) {
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    const bool exponent = at < token.size();
    if (exponent) {
        std::size_t e = at + 1;
        if (e < token.size() && (token[e] == '+' || token[e] == '-')) ++e;
        if (e == token.size() || !std::all_of(token.begin() + static_cast<std::ptrdiff_t>(e), token.end(), IsDigit))
            return std::nullopt;
    } else if (negative && !IsDigit(token.back())) {
        return std::nullopt;
    }

    // from_chars reads "." only.
    std::array<char, kLongestNumber> copy;
    std::string_view text = token;
    if (comma != std::string_view::npos) {
        std::copy(token.begin(), token.end(), copy.begin());
        copy[comma] = '.';
        text = std::string_view(copy.data(), token.size());
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Only an exponent below the smallest double underflows; anything else is too large.
        const bool tiny = exponent && token.find('-', at) != std::string_view::npos;
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view TokenAt(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(std::min(at, text.size()), end - std::min(at, text.size()));
}

}  // namespace quavix
