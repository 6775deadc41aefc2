// The value texts of the report: model names, flicker resolution, PstLM and memo lines.
#include "reports/report_texts.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

// Stored model codes map to the names on the page: codes ending in X read as ELITE, names already
// in display form pass unchanged, an unknown or lower-case code gives an empty text, and a missing
// model gives a single space.
TEST(ReportTexts, ModelDisplayNames) {
    const std::pair<std::optional<std::string>, QString> cases[] = {
        {"TX4-BX", "TX4-B ELITE"}, {"TX4-AX", "TX4-A ELITE"}, {"TX4-A ELITE", "TX4-A ELITE"},
        {"TX6-K", "RG-810"},       {"DV1-B", "RG-810V"},      {"RG-810V", "RG-810V"},
        {"TX4-E", ""},             {"tx6-k", ""},             {std::nullopt, " "},
    };
    // value_or gives the failure message printable text, "(none)" for the absent model.
    for (const auto& [model, shown] : cases) EXPECT_EQ(ModelDisplayName(model), shown) << model.value_or("(none)");
}

TEST(ReportTexts, FlickerResolutionAndPstLmNeedAFinishedPstLmRun) {
    const auto analyser = CreateAnalyser(4096, 10000, 100, 1000);
    ASSERT_TRUE(analyser);
    EXPECT_EQ(FlickerResolutionText(*analyser, 0.71), "2.44141 Hz");  // 10000 / 4096 = 2.44140625
    // The resolution, sample rate over sample count, is shown only when a PstLM value is given.
    EXPECT_EQ(FlickerResolutionText(*analyser, std::nullopt), "N/A");
    EXPECT_EQ(PstLmReportText(0.71), "0.7100");
    EXPECT_EQ(PstLmReportText(std::nullopt), "N/A");
    // A PstLM is a value however small: only its absence reads "N/A".
    EXPECT_EQ(PstLmReportText(0.00004), "0.0000");
    EXPECT_EQ(PstLmReportText(1.00003), "1.0000");
    // Only the presence of a PstLM decides the resolution text, not its size.
    EXPECT_EQ(FlickerResolutionText(*analyser, 0.00004), "2.44141 Hz");
    const auto even = CreateAnalyser(1024, 4096, 100, 1000);
    ASSERT_TRUE(even);
    // 4096 / 1024 is exactly 4, shown with no trailing zeros.
    EXPECT_EQ(FlickerResolutionText(*even, 1.2), "4 Hz");
}

TEST(ReportTexts, OnlyTheFirstTwoMemoLinesReachThePage) {
    using Lines = std::array<QString, 2>;
    EXPECT_EQ(MemoLines("one"), (Lines{"one", ""}));
    EXPECT_EQ(MemoLines(""), (Lines{"", ""}));
    EXPECT_EQ(MemoLines("one\ntwo\nthree"), (Lines{"one", "two"}));
    // CRLF endings split like LF, leaving no carriage return at the end of a line.
    EXPECT_EQ(MemoLines("one\r\ntwo\r\nthree\r\nfour"), (Lines{"one", "two"}));
}

TEST(ReportTexts, FeatureValuesInTheirFormats) {
    auto a = CreateAnalyser(1024, 4096, 100, 1000);
    ASSERT_TRUE(a);
    a->rmsRatio = 0.123456f;
    a->rmsDb = -18.1686f;
    a->fundamentalHz = 99.9f;
    a->minVolts = 0.5f;
    a->maxVolts = 1.75f;
    const auto texts = FeatureTexts(*a, std::nullopt);
    auto value = [&](const char* label) {
        for (const FeatureText& t : texts)
            if (t.label == label) return t.value;
        return QString("(missing)");
    };
    // The ratio 0.123456 shows as a percentage, 12.3456 %.
    EXPECT_EQ(value("RMS %"), "12.3456 %");
    EXPECT_EQ(value("RMS dB"), "-18.17");
    // The float 99.9f is printed as its double value in full, not rounded back to 99.9.
    EXPECT_EQ(value("Frequency"), "99.9000015258789");
    // Max-Min is 1.75 − 0.5 = 1.25, to four decimals.
    EXPECT_EQ(value("Max-Min"), "1.2500");
    EXPECT_EQ(value("PstLM"), "N/A");
    // The order is fixed: RMS % comes first and PstLM is at index 19.
    EXPECT_EQ(texts[0].label, "RMS %");
    EXPECT_EQ(texts[19].label, "PstLM");
}

}  // namespace
}  // namespace quavix
