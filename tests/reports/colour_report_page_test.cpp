// The colour report page: its information, parameters, figures and warnings where the layout
// puts them, the charts' places, and the heading in the flicker report's rows.
#include "reports/colour_report_page.h"

#include "colour/colour_calculator.h"
#include "page_reading.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quavix {
namespace {

// Planck's law, relative.
double Planck(double kelvin, double nm) {
    const double m = nm * 1e-9;
    return 1e-30 / (std::pow(m, 5) * std::expm1(1.4388e-2 / (m * kelvin)));
}

// A radiator of `kelvin` at 1 nm from 380 to 780 nm, 1 at 560 nm, and `green` added from 525 to
// 535 nm.
SpectrumBlock Radiator(double kelvin, float green = 0.0f) {
    SpectrumBlock b;
    b.count = 401;
    b.startNm = 380.0f;
    b.endNm = 780.0f;
    b.scale = 1.0f;
    for (int i = 0; i < b.count; ++i) b.samples[static_cast<std::size_t>(i)] = static_cast<float>(Planck(kelvin, 380 + i) / Planck(kelvin, 560));
    for (int nm = 525; nm <= 535; ++nm) b.samples[static_cast<std::size_t>(nm - 380)] += green;
    return b;
}

class ColourReportPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        information.date = "2026/05/04";
        information.inspector = "Ann Lee";
        information.lightSource = "Warm lamp";
        information.company = "Lumenkit";
    }
    // A meter's reading of `spectrum` (absolute, Y its illuminance in lx), from SIM00001.
    ColourReading Measured(const SpectrumBlock& spectrum, double lux) {
        auto result = CreateSpectralResult();
        result->spectrum = spectrum;
        ComputeSpectralResult(*result);
        const double gain = lux / result->illuminance;
        result->x = static_cast<float>(result->x * gain);
        result->y = static_cast<float>(result->y * gain);
        result->z = static_cast<float>(result->z * gain);
        ColourReading r;
        r.spectrum = spectrum;
        calculator->ComputeReading(*result, r.figures);
        r.meterSerial = "SIM00001";
        r.modelName = "TX4-AX";
        return r;
    }
    std::vector<testing::RecordingPaintDevice::DrawnText> Texts(const ColourReading& reading) {
        testing::RecordingPaintDevice device;
        {
            QPainter painter(&device);
            ColourReportPage({information, reading}, {}).Paint(painter);
        }
        return device.texts;
    }
    static QStringList At(const std::vector<testing::RecordingPaintDevice::DrawnText>& texts, double x, double y) {
        QStringList found;
        for (const auto& t : texts)
            if (std::abs(t.topLeft.x() - x) < 0.5 && std::abs(t.topLeft.y() - y) < 0.5 && !t.text.trimmed().isEmpty())
                found << t.text;
        return found;
    }

    ReportInformation information;
    std::unique_ptr<ColourCalculator> calculator = CreateColourCalculator();
};

// A 3000 K radiator measured at 500 lx: CCT 3000 K, Duv 0, every index 100; the parameter box
// names the meter and the spectrum's range and step.
TEST_F(ColourReportPageTest, TextsStandWhereTheLayoutPutsThem) {
    const auto texts = Texts(Measured(Radiator(3000), 500.0));
    struct Expected {
        const char* text;
        double x, y;
    };
    for (const Expected e : {Expected{"Colour Report", -1, -1}, {"Information", 140, 270}, {"Spectrum", 140, 750},
                             {"Chromaticity", 1220, 750}, {"CRI (CIE 13.3)", 140, 1370}, {"TM-30", 830, 1370},
                             {"Figures", 140, 1750}, {"Ann Lee", 320, 354}, {"Warm lamp", 390, 506},
                             {"TX4-A ELITE", 375, 430}, {"2026/05/04", 1435, 354}, {"Meter serial", 1044, 430},
                             {"SIM00001", 1435, 430}, {"Illuminance", 1044, 506}, {"500.0 lx", 1435, 506},
                             {"380-780", 1435, 582}, {"1", 1435, 658}, {"Lumenkit", 325, 2254},
                             {"Illuminance", 100, 1828}, {"500.0 lx", 400, 1828}, {"CCT", 1160, 1888},
                             {"3000 K", 1460, 1888}, {"Duv", 100, 1948}, {"0.0000", 400, 1948},
                             {"Ra", 630, 1948}, {"100.0", 930, 1948}, {"Rg", 630, 2008}, {"100.0", 930, 2008},
                             {"Y", 100, 2068}, {"500.000", 400, 2068}}) {
        SCOPED_TRACE(e.text);
        if (e.x < 0) {
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == e.text; }));
            continue;
        }
        EXPECT_TRUE(At(texts, e.x, e.y).contains(e.text)) << At(texts, e.x, e.y).join(" | ").toStdString();
    }
    // No warnings for a light the figures fit.
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](const auto& t) { return t.text.startsWith("Warning"); }));
}

// A spectrum file: its name instead of the meter, no illuminance and no model.
TEST_F(ColourReportPageTest, AFileNamesItselfAndHasNoIlluminance) {
    ColourReading file;
    file.spectrum = Radiator(2700);
    calculator->ComputeSpectrum(file.spectrum, file.figures);
    file.fileName = "warm white.csv";
    const auto texts = Texts(file);
    EXPECT_EQ(At(texts, 1044, 430), QStringList{"Spectrum file"});
    // The name in a smaller cell, centred on its row and ending with its field.
    const auto name = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "warm white.csv"; });
    ASSERT_NE(name, texts.end());
    EXPECT_NEAR(name->topLeft.x(), 1435, 0.5);
    EXPECT_LT(name->cellHeight, 48);
    EXPECT_NEAR(name->topLeft.y() + name->cellHeight / 2, 430 + 24, 1.5);
    EXPECT_LE(name->topLeft.x() + name->width, 1685);
    EXPECT_EQ(At(texts, 1435, 506), QStringList{"N/A"});
    EXPECT_EQ(At(texts, 400, 1828), QStringList{"N/A"});
    EXPECT_EQ(At(texts, 1460, 1888), QStringList{"2700 K"});
    EXPECT_TRUE(At(texts, 375, 430).isEmpty());

    // A long name is set smaller, and beyond that shortened in its middle, to end with its field.
    file.fileName = std::string(60, 'a') + ".csv";
    const auto shortened = Texts(file);
    const auto longName = std::find_if(shortened.begin(), shortened.end(), [](const auto& t) { return t.text.endsWith(".csv"); });
    ASSERT_NE(longName, shortened.end());
    EXPECT_TRUE(longName->text.startsWith("aaa")) << longName->text.toStdString();
    EXPECT_TRUE(longName->text.contains("\u2026")) << longName->text.toStdString();
    EXPECT_LE(longName->topLeft.x() + longName->width, 1685);
}

// A weak light above the Planckian locus: both warnings, a line each under the figures, within
// the width of the page's boxes and above the contact rows.
TEST_F(ColourReportPageTest, WarningsStandALineEachUnderTheFigures) {
    const ColourReading weak = Measured(Radiator(3000, 1.7f), 0.5);
    ASSERT_TRUE(weak.figures.Has(ColourWarning::WeakLight));
    ASSERT_TRUE(weak.figures.Has(ColourWarning::CriNotMeaningful));
    const auto texts = Texts(weak);
    std::vector<testing::RecordingPaintDevice::DrawnText> warnings;
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(warnings), [](const auto& t) { return t.text.startsWith("Warning: "); });
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].text, "Warning: the light is weak (Y below 1): the colour figures are uncertain");
    EXPECT_EQ(warnings[1].text, "Warning: |Duv| is above 0.0054: the CRI is not meaningful");
    for (const auto& w : warnings) {
        EXPECT_NEAR(w.topLeft.x(), 100, 0.5);
        EXPECT_GE(w.topLeft.y(), 2108);  // below the last row of figures
        EXPECT_LE(w.topLeft.y() + w.cellHeight, 2254);
        EXPECT_LE(w.topLeft.x() + w.width, 1668);
    }
    EXPECT_GT(warnings[1].topLeft.y(), warnings[0].topLeft.y() + warnings[0].cellHeight);
}

// The five charts lie on the page, apart from each other, from the information boxes and from
// the figures' box.
TEST_F(ColourReportPageTest, TheChartsHavePlacesOfTheirOwn) {
    std::vector<QRect> places;
    for (const QString& chart : {kColourSpectrumChart, kChromaticityChart, kCriChart, kTm30VectorChart, kTm30FidelityChart}) {
        const QRect place = ColourReportPage::PictureRect(chart);
        EXPECT_FALSE(place.isEmpty()) << chart.toStdString();
        EXPECT_TRUE(QRect(0, 0, 1754, 2480).contains(place)) << chart.toStdString();
        places.push_back(place);
    }
    places.push_back(QRect(80, 340, 1592, 380));   // the information and parameter boxes
    places.push_back(QRect(80, 1820, 1588, 300));  // the figures
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_FALSE(places[i].intersects(places[j])) << i << " " << j;
    EXPECT_TRUE(ColourReportPage::PictureRect("Chart_FFT.bmp").isEmpty());
}

// The heading's glyphs fill the same rows as the flicker report's.
TEST_F(ColourReportPageTest, TheHeadingStandsInTheFlickerReportsRows) {
    const auto [first, last] = testing::HeadingRows(ColourReportPage({information, Measured(Radiator(3000), 500.0)}, {}).Render());
    EXPECT_NEAR(first, 99, 1);
    EXPECT_NEAR(last, 187, 1);
}

}  // namespace
}  // namespace quavix
