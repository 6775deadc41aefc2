/*
 * Checks that FormatIlluminance chooses its decimal places from the value before rounding, and
 * that IlluminanceUnit returns "Lv" only for shuttered meters, except for one model string.
 */
#include "colorimetry/illuminance_text.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

TEST(IlluminanceText, DecimalsFollowTheUnroundedValue) {
    struct Case {
        float value;
        const char* text;
    };
    // 9.9996 lies below 10, so it keeps three decimals and rounds up to "10.000"; 10.0 itself gets
    // two. Likewise 999.96 gives "1000.0".
    for (const Case& c : {Case{0.0f, "0.000"}, Case{9.9994f, "9.999"}, Case{9.9996f, "10.000"}, Case{10.0f, "10.00"},
                          Case{99.996f, "100.00"}, Case{150.0f, "150.0"}, Case{999.96f, "1000.0"},
                          Case{1000.0f, "1000"}, Case{2500.4f, "2500"}, Case{123456.7f, "123457"}})
        EXPECT_EQ(FormatIlluminance(c.value), c.text) << c.value;
}

TEST(IlluminanceText, LvOnlyForShutteredMetersOtherThanTheTX4AX) {
    EXPECT_EQ(IlluminanceUnit(true, "TX6-K"), "Lv");
    EXPECT_EQ(IlluminanceUnit(true, "GP2-B"), "Lv");
    EXPECT_EQ(IlluminanceUnit(true, "TX4-AX"), "Lux");
    EXPECT_EQ(IlluminanceUnit(false, "TX4-A"), "Lux");
    EXPECT_EQ(IlluminanceUnit(false, "TX6-K"), "Lux");
}

}  // namespace
}  // namespace quavix
