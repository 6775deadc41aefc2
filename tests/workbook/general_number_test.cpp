// Numbers as a spreadsheet shows them in the General format, against the texts a spreadsheet shows.
#include "workbook/general_number.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneralNumberText, ShowsWhatAStandardCellShows) {
    struct Case {
        double value;
        const char* shown;
    };
    for (const Case& c : {Case{1024, "1024"}, Case{1.2, "1.2"}, Case{0.000001, "0.000001"}, Case{0, "0"},
                          Case{-0.5, "-0.5"}, Case{16384.000000, "16384"}, Case{0.1 + 0.2, "0.3"},
                          Case{-18.0625, "-18.0625"}, Case{179.999756, "179.999756"}, Case{0.000244, "0.000244"},
                          Case{12345678901, "12345678901"}, Case{-12345678901, "-12345678901"},
                          // too long for the cell: rounded to ten significant digits
                          Case{12345.1234567, "12345.12346"}, Case{0.123456789012, "0.123456789"},
                          Case{1.0 / 3.0, "0.333333333"}, Case{-2.0 / 3.0, "-0.666666667"},
                          Case{0.000123456789, "0.000123457"}, Case{1234567890.6, "1234567891"},
                          Case{0.999999999999, "1"},
                          // fixed notation would show fewer digits than scientific
                          Case{0.0000123456789, "1.23457E-05"},
                          // beyond what fixed notation can show in eleven characters
                          Case{123456789012, "1.23457E+11"}, Case{1e-10, "1E-10"}, Case{-2.5e-12, "-2.5E-12"}}) {
        EXPECT_EQ(quavix::GeneralNumberText(c.value), c.shown) << c.value;
    }
}

}  // namespace
