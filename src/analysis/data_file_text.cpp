/// @brief Numbers and words of the tab-separated measurement data file.
#include "analysis/data_file_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace quavix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Longer than any double written in full ("%f" of the largest is 316 characters).
constexpr std::size_t kLongestNumber = 400;

// Up to 15 digits make a whole number below 2^53, which a double holds exactly, as it holds the
// powers of ten up to 10^22.
constexpr int kExactDigits = 15;
constexpr std::array<double, kExactDigits + 1> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

std::optional<double> ParseNumber(std::string_view token) {
    if (token.size() > kLongestNumber) return std::nullopt;
    const bool negative = token.starts_with('-');
    std::size_t at = negative ? 1 : 0;
    std::size_t comma = std::string_view::npos;
    bool separator = false;
    int digits = 0;
    int decimals = 0;
    std::uint64_t mantissa = 0;  // of the first kExactDigits digits
    for (; at < token.size() && token[at] != 'e' && token[at] != 'E'; ++at) {
        const char c = token[at];
        if (c == '.' || c == ',') {
            if (separator) return std::nullopt;
            separator = true;
            if (c == ',') comma = at;
        } else if (IsDigit(c)) {
            if (++digits <= kExactDigits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            decimals += separator;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    const bool exponent = at < token.size();
    if (exponent) {
        std::size_t e = at + 1;
        if (e < token.size() && (token[e] == '+' || token[e] == '-')) ++e;
        if (e == token.size() || !std::all_of(token.begin() + static_cast<std::ptrdiff_t>(e), token.end(), IsDigit))
            return std::nullopt;
    } else if (negative && !IsDigit(token.back())) {
        return std::nullopt;
    }
    // The numbers a data file holds ("1.504725"): digits and a power of ten that a double both
    // holds exactly, so their quotient is the correctly rounded value, as from_chars gives it.
    if (!exponent && digits <= kExactDigits) {
        const double value = static_cast<double>(mantissa) / kPowersOfTen[static_cast<std::size_t>(decimals)];
        return negative ? -value : value;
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
