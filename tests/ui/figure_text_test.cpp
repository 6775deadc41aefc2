/*
 * Tests how analyser figures become text. FormatFigureValue picks its decimals from the size of
 * the whole part. FigureText looks up a figure by its name on an analyser and formats it.
 * FormatTrimmed and FormatGrouped round, then drop trailing zeros, and FormatGrouped also adds
 * thousands commas.
 */
#include "ui/figure_text.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

TEST(FormatFigureValue, DecimalsByTheSizeOfTheWholePart) {
    // The whole part of the unrounded value decides the decimals: below 10 gets four, 10 to 100
    // gets two, and above that gets none. So 99.999 gets two and shows "100.00", and 101.5 shows
    // "102". A tiny negative shows no minus sign.
    const std::pair<double, const char*> cases[] = {
        {100.9, "100.90"}, {101.2, "101"},   {9.99, "9.9900"}, {-10.5, "-10.50"}, {0.0, "0.0000"},
        {10.0, "10.00"},   {99.999, "100.00"}, {100.5, "100.50"}, {101.5, "102"}, {-0.00001, "0.0000"},
        {1234.5, "1235"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatFigureValue(value), text) << value;
}

TEST(FigureText, NamesToFiguresAndTheirForms) {
    auto a = CreateAnalyser(1024, 1024, 100, 1000);
    a->contrast = 0.1234f;
    a->acDcRatio = 1.5f;
    a->rmsRatio = 0.05f;
    a->rmsDb = -13.0f;
    a->jeitaDb = -45.25f;
    a->fundamentalHz = 99.609375f;
    a->minVolts = 0.5f;
    a->maxVolts = 1.75f;
    a->percentFlicker = 0.25f;
    a->svm = 0.75f;
    // Ratios are scaled by 100, so AC/DC 1.5 gives 150 and no decimals. Max-Min is 1.75 - 0.5.
    // Names are matched exactly, so "Frequency" and "jeita dB" give empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"contrast", "12.34%"},        {"AC/DC", "150%"},              {"RMS %", "5.0000%"},
        {"RMS dB", "-13.00 dB"},       {"Jeita dB", "-45.25 dB"},      {"JEITA dB", "-45.25 dB"},
        {"Frequnecy", "99.609375 Hz"}, {"Freq", "99.609375 Hz"},       {"Max-Min", "1.2500 V"},
        {"Max", "1.7500 V"},           {"SVM", "0.7500"},              {"Percentage(IES)", "25.00%"},
        {"Persentage(IES)", "25.00%"}, {"Frequency", ""},              {"jeita dB", ""},
        {"None", ""},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(FigureText(name, a.get()), text) << name;
    // Without an analyser, the figure is formatted as zero.
    EXPECT_EQ(FigureText("SVM", nullptr), "0.0000");
}

TEST(FormatTrimmed, UpToFiveDecimalsWithoutTrailingZeros) {
    // 1/32768 is about 0.0000305, which rounds to 0.00003 at five decimals.
    EXPECT_EQ(FormatTrimmed(1.0 / 32768, 5), "0.00003");
    EXPECT_EQ(FormatTrimmed(2.0, 5), "2");
    EXPECT_EQ(FormatTrimmed(1.5625, 5), "1.5625");
    EXPECT_EQ(FormatTrimmed(0.000001, 5), "0");
}

TEST(FormatGrouped, ThousandsSeparatedAndTrimmedDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The decimals argument limits the digits, so 0.0000123 needs seven.
    for (const Case c : {Case{10000, 5, "10,000"}, Case{12500, 7, "12,500"}, Case{999, 5, "999"},
                         Case{1234567.25, 5, "1,234,567.25"}, Case{-2500, 5, "-2,500"}, Case{-250, 5, "-250"},
                         Case{0.0000123, 7, "0.0000123"}, Case{0.5, 5, "0.5"}, Case{0, 5, "0"}})
        EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
}  // namespace quavix
