#include "analysis/data_file_text.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

TEST(ParseNumber, AcceptsSignDigitsAndOneSeparator) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"16384", 16384.0}, {"16384.000000", 16384.0}, {"0.000031", 0.000031}, {"-1.25", -1.25},
        {"2,5", 2.5},       {"5.", 5.0},               {".5", 0.5},           {"1.6e4", std::nullopt},
        {"1.2.3", std::nullopt}, {"1,2.3", std::nullopt}, {"-", std::nullopt}, {"-5.", std::nullopt},
        {"", std::nullopt},  {".", std::nullopt},       {"+5", std::nullopt},  {"12a", std::nullopt},
    };
    for (const auto& [token, expected] : cases) {
        const auto value = ParseNumber(token);
        ASSERT_EQ(value.has_value(), expected.has_value()) << token;
        if (expected) {
            EXPECT_DOUBLE_EQ(*value, *expected) << token;
        }
    }
}

TEST(FindKey, WholeKeyUpToTheTabWithANumberAfterIt) {
    const std::string_view text =
        "Sample Number x\t99\r\nSample Number\tabc\r\nSample Number\t  1024 \r\nnext\t1\r\nSample Number\t7\n";
    const auto found = FindKey(text, 0, "Sample Number");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->value, 1024.0);
    EXPECT_EQ(text.substr(found->nextLine, 4), "next");
    const auto later = FindKey(text, found->nextLine, "Sample Number");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->value, 7.0);
    EXPECT_FALSE(FindKey(text, 0, "sample number"));
    EXPECT_FALSE(FindKey(text, later->nextLine, "Sample Number"));
}

TEST(FindToken, MatchesWholeTokensOnly) {
    const std::string_view text = "Time(sec)\tVoltages\r\nx\tVoltage\r\n";
    EXPECT_EQ(FindToken(text, "Voltage"), text.find("\tVoltage\r") + 1);
    EXPECT_FALSE(FindToken(text, "Votage"));
}

}  // namespace
}  // namespace quavix
