#include "json_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace quavix::cli {
namespace {

std::string Quoted(std::string_view text) {
    JsonWriter json;
    json.String(text);
    return json.str();
}

// Text from outside (serial strings, file names) comes out as valid UTF-8 JSON: quotes,
// backslashes and control characters escaped, well-formed sequences kept, and every byte that
// does not belong to one replaced by U+FFFD.
TEST(JsonWriter, StringsAreValidUtf8) {
    struct Case {
        const char* name;
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"Escapes", "a\"b\\c\x01\t\x1f\x7f", "\"a\\\"b\\\\c\\u0001\\u0009\\u001f\x7f\""},
        {"WellFormed", "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e\xf4\x8f\xbf\xbf", "\"\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e\xf4\x8f\xbf\xbf\""},
        {"LoneContinuation", "a\x80z", "\"a\\ufffdz\""},
        {"NeverInUtf8", "\xff\xfe\xc0\xc1\xf5", "\"\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"Overlong", "\xe0\x80\xaf", "\"\\ufffd\\ufffd\\ufffd\""},
        {"Surrogate", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"CutShort", "\xe2\x82", "\"\\ufffd\\ufffd\""},
        {"CutShortBeforeAscii", "\xe2\x82z", "\"\\ufffd\\ufffdz\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Quoted(c.text), c.json) << c.name;
}

TEST(JsonWriter, NumbersHaveADecimalPointWhateverTheLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed (Debian package locales-all)";
    JsonWriter json;
    json.BeginArray();
    json.Number(1.25);
    json.Number(-0.000123456789012);
    json.Number(1e300 * 1e10);
    json.EndArray();
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(json.str(), "[1.25,-0.000123456789,null]");
}

// Exact numbers read back as the same double, in as few digits as that takes; what is not a
// number, or not there, is null.
TEST(JsonWriter, ExactNumbersReadBackTheSameDouble) {
    const double third = 1.0 / 3.0;
    JsonWriter json;
    json.BeginArray();
    json.ExactNumber(0.1);
    json.ExactNumber(third);
    json.ExactNumber(4000.725395985849);
    json.ExactNumber(std::nan(""));
    json.Null();
    json.EndArray();
    EXPECT_EQ(json.str(), "[0.1,0.3333333333333333,4000.725395985849,null,null]");
    EXPECT_EQ(std::stod("0.3333333333333333"), third);
}

}  // namespace
}  // namespace quavix::cli
