// A spreadsheet's "Unicode text" decoded into the program's text.
#include "workbook/utf16_text.h"

#include <gtest/gtest.h>

namespace {

std::string Utf16(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(ConvertUtf16Text, DecodesToUtf8WithCrLfLines) {
    // U+1F600 is the surrogate pair D83D DE00; U+00B5 and U+20AC take two and three bytes.
    const auto converted = quavix::ConvertUtf16Text(Utf16(u"gain\t3\nx\r\n\u00B5\u20AC\U0001F600\n"));
    ASSERT_TRUE(converted.ok()) << converted.problem;
    EXPECT_EQ(converted.text, "gain\t3\r\nx\r\n\xC2\xB5\xE2\x82\xAC\xF0\x9F\x98\x80\r\n");
}

TEST(ConvertUtf16Text, RefusesOddLengthsAndLoneSurrogates) {
    struct Case {
        std::string bytes;
        const char* problem;
    };
    using namespace std::string_literals;
    for (const Case& c : {Case{Utf16(u"ab") + "c", "odd number of bytes (7)"},
                          Case{Utf16(u"a") + "\x3D\xD8"s, "lone surrogate at byte 4"},  // high at the end
                          Case{Utf16(u"a") + "\x00\xDC"s + Utf16(u"b").substr(2), "lone surrogate at byte 4"},
                          Case{Utf16(u"a") + "\x3D\xD8"s + Utf16(u"b").substr(2), "lone surrogate at byte 4"}}) {
        const auto converted = quavix::ConvertUtf16Text(c.bytes);
        EXPECT_FALSE(converted.ok());
        EXPECT_NE(converted.problem.find(c.problem), std::string::npos) << converted.problem;
    }
}

}  // namespace
