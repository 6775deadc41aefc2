/// @brief A number as a spreadsheet shows it in the General format of a standard-width cell.
#include "workbook/general_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quavix {

namespace {

constexpr std::size_t kCellCharacters = 11;

// Trailing zeros of the fraction, and a bare decimal point, are not shown.
void StripFractionZeros(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
}

bool Fits(const std::string& text) {
    return text.size() <= kCellCharacters + (text.front() == '-' ? 1 : 0);
}

std::string Fixed(double value, int decimals) {
    char buffer[400];  // %.12f of the largest double is 322 characters
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    StripFractionZeros(text);
    return text == "-0" ? "0" : text;
}

}  // namespace

std::string GeneralNumberText(double value) {
    if (!std::isfinite(value)) return "#NUM!";
    if (value == 0.0) return "0";
    // Fixed notation to twelve decimals covers every value a data file writes (six decimals).
    if (std::string text = Fixed(value, 12); Fits(text) && text != "0") return text;
    // As many decimals as the cell has room for, up to ten significant digits; a small number
    // keeps fixed notation only while it shows as many digits as scientific notation would (six).
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9e", value);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    if (exponent >= -5 && exponent <= 9) {
        const int integerDigits = exponent >= 0 ? exponent + 1 : 1;
        const int decimals = std::min(9 - exponent, static_cast<int>(kCellCharacters) - integerDigits - 1);
        const bool enoughDigits = exponent >= 0 || decimals + exponent + 1 >= 6;
        if (std::string text = Fixed(value, decimals); enoughDigits && Fits(text)) return text;
    }
    std::snprintf(buffer, sizeof buffer, "%.5E", value);
    std::string text = buffer;
    const std::size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    StripFractionZeros(mantissa);
    return mantissa + text.substr(e);
}

}  // namespace quavix
