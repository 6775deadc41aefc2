// The report page: texts where the layout puts them, in the cell heights it gives, and the heading.
#include "reports/report_page.h"

#include "page_reading.h"

#include <QFontInfo>
#include <QPainter>

#include <gtest/gtest.h>

namespace quavix {
namespace {

class ReportPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        measurement.SetMeasurement(CreateAnalyser(4096, 10000, 100, 1000), "TX6-K", "SIM00001", "2026/05/04_10:00:00");
        analyser = measurement.analyser();
        ASSERT_TRUE(analyser);
        analyser->gainIndex = 0;
        analyser->fundamentalHz = 99.9f;
        analyser->svm = 0.123456f;
        information.date = "2026/05/04";
        information.inspector = "Ann Lee";
        information.mail = "lab@example.org";
        information.memo = "first\nsecond\nthird\nfourth";
    }
    // The verdicts of the figures as set, judged as they are.
    ReportPage Page(std::optional<double> pstLM) const {
        return Page(pstLM, AssessFigures(LightFiguresOf(*analyser, pstLM)));
    }
    ReportPage Page(std::optional<double> pstLM, const Assessment& assessment) const {
        return ReportPage({information, measurement, pstLM, assessment}, {});
    }

    CurrentMeasurement measurement;
    FlickerAnalyser* analyser = nullptr;
    ReportInformation information;
};

TEST_F(ReportPageTest, TextsStandWhereTheLayoutPutsThem) {
    testing::RecordingPaintDevice device;
    {
        QPainter painter(&device);
        Page(0.71).Paint(painter);
    }
    struct Expected {
        const char* text;
        double x, y;
        double cellHeight;
    };
    const Expected expected[] = {
        {"Information", 140, 270, 54},      {"Features", 140, 1710, 54},      {"JEITA", 940, 1230, 54},
        {"Inspector :", 100, 354, 48},      {"Ann Lee", 320, 354, 48},        {"Inspection date", 1044, 354, 48},
        {"2026/05/04", 1435, 354, 48},      {"10000 Hz", 1435, 430, 48},      {"4096", 1435, 506, 48},
        {"1", 1435, 582, 48},               {"2.44141 Hz", 1435, 658, 48},    {"Model name :", 100, 430, 48},
        {"RG-810", 375, 430, 48},           {"first", 260, 582, 48},          {"second", 260, 658, 48},
        {"E-Mail :", 900, 2330, 48},        {"lab@example.org", 1055, 2330, 48},
        {"Frequency", 100, 1968, 40},       {"99.9000015258789", 400, 1968, 40},
        {"SVM", 1160, 2088, 40},            {"0.1235", 1460, 2088, 40},       {"PstLM", 630, 2148, 40},
        {"0.7100", 930, 2148, 40},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        auto found = std::find_if(device.texts.begin(), device.texts.end(), [&](const auto& t) {
            return t.text == e.text && std::abs(t.topLeft.x() - e.x) < 0.5 && std::abs(t.topLeft.y() - e.y) < 0.5;
        });
        ASSERT_NE(found, device.texts.end());
        // Whole pixel sizes: the cell comes within a pixel and a half of the asked height.
        EXPECT_NEAR(found->cellHeight, e.cellHeight, 1.5);
    }
    for (const char* hidden : {"third", "fourth"})
        EXPECT_TRUE(std::none_of(device.texts.begin(), device.texts.end(), [&](const auto& t) { return t.text == hidden; }));
}

TEST_F(ReportPageTest, WithoutPstLmRunResolutionAndPstLmReadNotAvailable) {
    testing::RecordingPaintDevice device;
    {
        QPainter painter(&device);
        Page(std::nullopt).Paint(painter);
    }
    auto at = [&](double x, double y) {
        QStringList texts;
        for (const auto& t : device.texts)
            if (std::abs(t.topLeft.x() - x) < 0.5 && std::abs(t.topLeft.y() - y) < 0.5) texts << t.text;
        return texts;
    };
    EXPECT_EQ(at(1435, 658), QStringList{"N/A"});
    EXPECT_EQ(at(930, 2148), QStringList{"N/A"});
}

// At 99.9 Hz the IEEE 1789 low-risk limit is 0.08 × 99.9 = 7.99 % of modulation, which 25 % is
// above; JA8 allows 30 % below 200 Hz; the SVM of 0.1235 passes 0.4; PstLM passes up to 1.0 and is
// not measured before a PstLM run. A constant light passes everything, the longest line there is.
TEST_F(ReportPageTest, AVerdictLineStandsBelowTheFeaturesBoxWithinItsWidth) {
    struct Case {
        float minVolts, maxVolts;
        std::optional<double> pstLM;
        const char* line;
    };
    const Case cases[] = {
        {0.9f, 1.5f, std::nullopt,
         "IEEE 1789-2015: above low risk | EU Ecodesign 2019/2020: SVM pass, PstLM not measured | "
         "California JA8-2019: pass"},
        {0.9f, 1.5f, 1.2,
         "IEEE 1789-2015: above low risk | EU Ecodesign 2019/2020: SVM pass, PstLM fail | California JA8-2019: pass"},
        {1.2f, 1.2f, 0.71,
         "IEEE 1789-2015: no observable effect | EU Ecodesign 2019/2020: SVM pass, PstLM pass | "
         "California JA8-2019: pass (constant light, no fundamental)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        analyser->minVolts = c.minVolts;
        analyser->maxVolts = c.maxVolts;
        analyser->percentFlicker = (c.maxVolts - c.minVolts) / (c.maxVolts + c.minVolts);
        testing::RecordingPaintDevice device;
        {
            QPainter painter(&device);
            Page(c.pstLM).Paint(painter);
        }
        auto line = std::find_if(device.texts.begin(), device.texts.end(),
                                 [](const auto& t) { return t.text.startsWith("IEEE 1789"); });
        ASSERT_NE(line, device.texts.end());
        EXPECT_EQ(line->text, c.line);
        // Left-aligned with the features' labels, between the features box (to 2200) and the
        // contact rows (from 2254), within the box's right edge, and no smaller than a caption.
        EXPECT_NEAR(line->topLeft.x(), 100, 0.5);
        EXPECT_GE(line->topLeft.y(), 2200);
        EXPECT_LE(line->topLeft.y() + line->cellHeight, 2254);
        EXPECT_LE(line->topLeft.x() + line->width, 1668);
        EXPECT_GE(line->cellHeight, 20);
    }
}

// A measurement that cannot be judged says so on the page, with the reason: the same verdicts
// and warnings as the window and quavix-cli give.
TEST_F(ReportPageTest, AMeasurementThatCannotBeJudgedSaysWhyOnThePage) {
    analyser->minVolts = 0.9f;
    analyser->maxVolts = 1.5f;
    analyser->percentFlicker = 0.25f;
    Assessment assessment = AssessFigures(LightFiguresOf(*analyser, std::nullopt), false);
    assessment.warnings.Raise(MeasurementWarning::kMissingSamples);
    assessment.warnings.samplesPresent = 65536;
    assessment.warnings.samplesNeeded = 737280;
    testing::RecordingPaintDevice device;
    {
        QPainter painter(&device);
        Page(std::nullopt, assessment).Paint(painter);
    }
    auto line = std::find_if(device.texts.begin(), device.texts.end(),
                             [](const auto& t) { return t.text.startsWith("IEEE 1789"); });
    ASSERT_NE(line, device.texts.end());
    EXPECT_EQ(line->text,
              "IEEE 1789-2015: not judged | EU Ecodesign 2019/2020: SVM not judged, PstLM not measured | "
              "California JA8-2019: not judged \u2014 only 65536 of 737280 samples in the file");
    EXPECT_LE(line->topLeft.x() + line->width, 1668);
}

TEST_F(ReportPageTest, TheRenderedPageIsA24BitImageWithTheHeadingInItsRows) {
    const QImage page = Page(std::nullopt).Render();
    EXPECT_EQ(page.size(), QSize(1754, 2480));
    EXPECT_EQ(page.format(), QImage::Format_RGB888);
    EXPECT_EQ(page.depth(), 24);
    // Dark pixels left of the logo and above the information title belong to the heading.
    const auto [first, last] = testing::HeadingRows(page);
    EXPECT_NEAR(first, 99, 1);
    EXPECT_NEAR(last, 187, 1);
}

TEST(ReportFont, ArialIsAMetricCompatibleFace) {
    // Without Arial (or Liberation Sans, Arimo) the texts would not fit their fields as laid out.
    const QString family = QFontInfo(ReportPage::TextFont(48)).family();
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans" || family == "Arimo") << family.toStdString();
}

}  // namespace
}  // namespace quavix
