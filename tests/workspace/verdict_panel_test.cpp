// The verdict panel on made-up analysed blocks: the marks' words and colours as drawn, the warnings.
#include "workspace/verdict_panel.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quavix {
namespace {

// 1.2 V with a sine of `amplitude` at `hz` (percent flicker = amplitude / 1.2), 16384 samples at
// 32768 Hz; `clipped` samples raised to the saturation level.
std::unique_ptr<FlickerAnalyser> Block(double hz, double amplitude, int clipped = 0) {
    auto a = CreateAnalyser(16384, 32768, 100, 1000.0);
    for (std::size_t i = 0; i < a->capacity(); ++i)
        a->volts()[i] = static_cast<float>(1.2 + amplitude * std::sin(2.0 * std::numbers::pi * hz * i / 32768.0));
    for (int i = 0; i < clipped; ++i) a->volts()[100 + 7 * i] = FlickerSampler::kSaturationVolts;
    a->Analyse(false);
    return a;
}

// The colour of a mark as drawn, named by hue: what a user would call it.
std::string Colour(QLabel& mark) {
    const QImage image = mark.grab().toImage();
    const QColor c = image.pixelColor(3, image.height() / 2);  // inside the mark's padding, left of the text
    if (c.hsvSaturation() < 100) return "grey";
    const int hue = c.hsvHue();
    if (hue < 15 || hue > 345) return "red";
    if (hue >= 30 && hue <= 60) return "amber";
    if (hue >= 90 && hue <= 150) return "green";
    return "hue " + std::to_string(hue);
}

struct Mark {
    const char* name;
    const char* text;
    const char* colour;
};

class VerdictPanelTest : public ::testing::Test {
protected:
    void SetUp() override { panel.show(); }

    void Expect(std::initializer_list<Mark> marks) {
        for (const Mark& m : marks) {
            SCOPED_TRACE(m.name);
            auto* mark = panel.findChild<QLabel*>(m.name);
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->text(), m.text);
            EXPECT_EQ(Colour(*mark), m.colour);
        }
    }

    VerdictPanel panel;
};

TEST_F(VerdictPanelTest, BeforeAnyMeasurementEveryMarkIsAGreyDash) {
    Expect({{"ieee1789", "\u2014", "grey"},
            {"ecodesign2019.svm", "SVM \u2014", "grey"},
            {"ecodesign2019.pstLM", "PstLM \u2014", "grey"},
            {"ja8", "\u2014", "grey"}});
    EXPECT_FALSE(panel.findChild<QLabel*>("verdictWarnings")->isVisible());
}

// IEEE 1789 at 100 Hz: no observable effect below 3.33 %, low risk below 8 %; JA8 applies below
// 200 Hz with 30 %; SVM of a 100 Hz sine is about 3.9 × its modulation depth, so 2 % passes 0.4 and
// 25 % fails it.
TEST_F(VerdictPanelTest, MarksOfAnalysedBlocks) {
    panel.Show(Assess(*Block(100.0, 0.3), std::nullopt, MeasurementContext{}));  // 25 %
    Expect({{"ieee1789", "above low risk", "red"},
            {"ecodesign2019.svm", "SVM fail", "red"},
            {"ecodesign2019.pstLM", "PstLM not measured", "grey"},
            {"ja8", "pass", "green"}});

    panel.Show(Assess(*Block(100.0, 0.06), 0.8, MeasurementContext{}));  // 5 %
    Expect({{"ieee1789", "low risk", "amber"}, {"ecodesign2019.pstLM", "PstLM pass", "green"}});

    panel.Show(Assess(*Block(100.0, 0.024), 1.3, MeasurementContext{}));  // 2 %
    Expect({{"ieee1789", "no observable effect", "green"},
            {"ecodesign2019.svm", "SVM pass", "green"},
            {"ecodesign2019.pstLM", "PstLM fail", "red"}});

    panel.Show(Assess(*Block(300.0, 0.48), std::nullopt, MeasurementContext{}));  // 40 % above 200 Hz
    Expect({{"ja8", "not applicable", "grey"}});
    EXPECT_NE(panel.findChild<QLabel*>("ja8")->toolTip().indexOf("300.0 Hz"), -1);
}

TEST_F(VerdictPanelTest, WarningsStandBesideTheMarksAndGoWithTheNextCleanBlock) {
    const auto* warnings = panel.findChild<QLabel*>("verdictWarnings");
    panel.Show(Assess(*Block(100.0, 0.3, 50), std::nullopt, MeasurementContext{}));
    EXPECT_TRUE(warnings->isVisible());
    EXPECT_TRUE(warnings->text().startsWith("\u26a0 clipped")) << warnings->text().toStdString();
    EXPECT_EQ(warnings->toolTip(), "clipped: choose a higher range or auto gain");

    panel.Show(Assess(*Block(100.0, 0.3), std::nullopt, MeasurementContext{}));
    EXPECT_FALSE(warnings->isVisible());
}

}  // namespace
}  // namespace quavix
