#include "analysis/data_file_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace quavix {
namespace {

// The plain forms the program writes, and the exponent forms spreadsheets write for small and
// large values; each value as a C++ literal of the same text.
TEST(ParseNumber, AcceptsSignDigitsOneSeparatorAndAnExponent) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"16384", 16384.0},        {"16384.000000", 16384.0}, {"0.000031", 0.000031},   {"-1.25", -1.25},
        {"2,5", 2.5},              {"5.", 5.0},               {".5", 0.5},              {"1.6e4", 1.6e4},
        {"3.33333E-01", 3.33333E-01}, {"2e-3", 2e-3},         {"-1,5E+02", -1.5E+02},  {"5.E3", 5e3},
        {"1e400", kInfinity},      {"-1e400", -kInfinity},    {"1e-400", 0.0},          {"0.1234567890123456789", 0.1234567890123456789},
        {"1.2.3", std::nullopt},   {"1,2.3", std::nullopt},   {"-", std::nullopt},      {"-5.", std::nullopt},
        {"", std::nullopt},        {".", std::nullopt},       {"+5", std::nullopt},     {"12a", std::nullopt},
        {"e5", std::nullopt},      {"1e", std::nullopt},      {"1e+", std::nullopt},    {"1E5.0", std::nullopt},
        {"inf", std::nullopt},     {"nan", std::nullopt},     {"0x10", std::nullopt},   {"1e-5-", std::nullopt},
    };
    for (const auto& [token, expected] : cases) {
        const auto value = ParseNumber(token);
        ASSERT_EQ(value.has_value(), expected.has_value()) << token;
        if (expected) {
            EXPECT_EQ(*value, *expected) << token;
        }
    }
    EXPECT_FALSE(ParseNumber(std::string(401, '1')));  // longer than any number written in full
}

// Every number gets the correctly rounded double, as strtod in the C locale gives it: the six
// decimals the program writes, and random numbers of up to 17 digits with the point anywhere.
TEST(ParseNumber, GivesTheCorrectlyRoundedDouble) {
    std::mt19937_64 rng(20);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (i % 2 == 0) {
            char six[40];
            std::snprintf(six, sizeof six, "%.6f", std::uniform_real_distribution<double>(-10.0, 10.0)(rng));
            text = six;
        } else {
            const int digits = static_cast<int>(rng() % 17) + 1;
            for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + rng() % 10);
            text.insert(rng() % (text.size() + 1), 1, '.');
            if (rng() % 2) {
                text.insert(0, 1, '-');
                if (text.back() == '.') text += '0';  // a sign wants a digit last
            }
        }
        const auto value = ParseNumber(text);
        ASSERT_TRUE(value) << text;
        ASSERT_EQ(*value, std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(TokenAt, SkipsBlanksAndEndsAtWhiteSpace) {
    EXPECT_EQ(TokenAt("Sample Number\t  1024 \r\n", 14), "1024");
    EXPECT_EQ(TokenAt("a\t", 2), "");
    EXPECT_EQ(TokenAt("a", 5), "");
}

}  // namespace
}  // namespace quavix
