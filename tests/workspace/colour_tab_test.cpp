// The Colour tab with simulated meters in simulated time: a reading's figures against closed
// forms (a Planckian radiator is its own reference), its charts, spectrum files loaded and
// saved, the warnings, and the refusals while something else holds the meter.
#include "workspace/colour_tab.h"

#include "meter_workspace.h"
#include "workspace/colour_charts.h"
#include "workspace/colour_figure_panel.h"
#include "workspace/option_tab.h"
#include "workspace/pstlm_tab.h"

#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <qcustomplot.h>

#include <cmath>
#include <fstream>

namespace quavix {
namespace {

using testing::Eventually;

// Planck's law, relative; scaled by the caller.
double Planck(double kelvin, double nm) {
    const double m = nm * 1e-9;
    return 1e-30 / (std::pow(m, 5) * std::expm1(1.4388e-2 / (m * kelvin)));
}

// A radiator of `kelvin` as the spectrometer sees it, 380-780 nm at 1 nm, about 7 mW/(m²·nm) at
// 560 nm (some 500 lx) times `level`.
std::vector<float> PlanckianSpectrum(double kelvin, double level = 1.0) {
    std::vector<float> s;
    for (int nm = 380; nm <= 780; ++nm)
        s.push_back(static_cast<float>(7.0 * level * Planck(kelvin, nm) / Planck(kelvin, 560)));
    return s;
}

class ColourTabTest : public testing::MeterWorkspaceTest {
protected:
    std::shared_ptr<DeviceRecord> AttachLamp(std::vector<float> spectrum, const std::string& serial = "QVX-COLOUR") {
        SimulatedMeterConfig c = Lamp();
        c.bridgeSerial = serial;
        c.spectrum = std::move(spectrum);
        return Attach(c);
    }
    ColourTab& tab() { return frame->colourTab(); }
    QString Figure(const char* name) { return tab().figurePanel().Value(name); }
    QString Warnings() { return tab().figurePanel().warningsLabel->text(); }

    const testing::ScratchDirectory files{"colour_tab"};
};

// A 3000 K radiator is its own reference: Ra, R9, Rf and Rg are 100 and Duv 0; its chromaticity
// is the CIE's x 0.4369, y 0.4041. The illuminance (or luminance) is the illuminance button's
// reading of the same light.
TEST_F(ColourTabTest, AReadingOfAPlanckianRadiatorShowsItsFigures) {
    AttachLamp(PlanckianSpectrum(3000));
    Button("illuminanceButton")->click();
    tab().measureButton->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    ASSERT_TRUE(tab().shown());
    EXPECT_EQ(Figure("Illuminance"), frame->illuminanceValue->text() + " lx");
    EXPECT_NEAR(Figure("x").toDouble(), 0.4369, 1.5e-4);
    EXPECT_NEAR(Figure("y").toDouble(), 0.4041, 1.5e-4);
    const double x = Figure("x").toDouble(), y = Figure("y").toDouble();
    EXPECT_NEAR(Figure("u′").toDouble(), 4 * x / (-2 * x + 12 * y + 3), 2e-4);
    EXPECT_NEAR(Figure("v′").toDouble(), 9 * y / (-2 * x + 12 * y + 3), 2e-4);
    EXPECT_EQ(Figure("CCT"), "3000 K");
    EXPECT_EQ(Figure("Duv"), "0.0000");
    for (const char* index : {"Ra", "R9", "Rf", "Rg"}) EXPECT_EQ(Figure(index), "100.0") << index;
    EXPECT_FALSE(tab().figurePanel().warningsLabel->isVisibleTo(tab().page));
    EXPECT_EQ(tab().figurePanel().sourceLabel->text(), "Measured with SIM00001 (TX4-AX)");
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);

    // A meter that measures luminance (its illuminance button reads "Lv") gives it in cd/m².
    SimulatedMeterConfig luminanceMeter = Lamp(0xB4);
    luminanceMeter.bridgeSerial = "QVX-LV";
    luminanceMeter.spectrum = PlanckianSpectrum(3000);
    Attach(luminanceMeter);
    Button("illuminanceButton")->click();
    tab().measureButton->click();
    EXPECT_EQ(Figure("Luminance"), frame->illuminanceValue->text() + " cd/m²");
    EXPECT_EQ(Figure("Illuminance"), "");
}

// The charts of the reading: every nanometre of the spectrum, the point in the plane chosen,
// a bar per sample coloured like it, and the vector graphic of the 16 hue bins.
TEST_F(ColourTabTest, TheChartsShowTheReading) {
    AttachLamp(PlanckianSpectrum(3000));
    tab().measureButton->click();
    ColourCharts& charts = tab().charts();
    EXPECT_EQ(charts.spectrum().points(), 401);
    EXPECT_NEAR(charts.spectrum().peak(), Planck(3000, 780) / Planck(3000, 560) * 7.0, 1e-3);

    const auto xy = charts.chromaticity().point();
    ASSERT_TRUE(xy);
    EXPECT_NEAR(xy->x(), Figure("x").toDouble(), 5e-5);
    EXPECT_NEAR(xy->y(), Figure("y").toDouble(), 5e-5);
    charts.uvPrimeButton->click();
    const auto uv = charts.chromaticity().point();
    ASSERT_TRUE(uv);
    EXPECT_NEAR(uv->x(), Figure("u′").toDouble(), 5e-5);
    EXPECT_NEAR(uv->y(), Figure("v′").toDouble(), 5e-5);
    EXPECT_EQ(charts.chromaticity().chart()->xAxis->label(), "u′");
    charts.xyButton->click();
    EXPECT_EQ(charts.chromaticity().chart()->yAxis->label(), "y");

    const std::vector<double> ri = charts.criBars().values();
    ASSERT_EQ(ri.size(), 14u);
    for (double r : ri) EXPECT_NEAR(r, 100.0, 0.05);
    // TCS09 is a strong red, TCS11 a strong green, TCS12 a strong blue.
    const QColor r9 = charts.criBars().colour(8), r11 = charts.criBars().colour(10), r12 = charts.criBars().colour(11);
    EXPECT_GT(r9.red(), std::max(r9.green(), r9.blue()));
    EXPECT_GT(r11.green(), std::max(r11.red(), r11.blue()));
    EXPECT_GT(r12.blue(), std::max(r12.red(), r12.green()));

    EXPECT_EQ(charts.vectorGraphic().arrows(), 16);
    EXPECT_EQ(charts.vectorGraphic().polygonPoints(), 17);  // closed
    EXPECT_EQ(charts.fidelityBars().values().size(), 16u);
}

// The tab's charts take the chart area while the tab is on show, the flicker charts otherwise.
TEST_F(ColourTabTest, TheChartAreaFollowsTheTabOnShow) {
    frame->controlPages->setCurrentWidget(tab().page);
    EXPECT_EQ(frame->chartPages->currentWidget(), &tab().charts());
    frame->controlPages->setCurrentIndex(0);
    EXPECT_EQ(frame->chartPages->currentIndex(), 0);
    EXPECT_NE(frame->chartPages->currentWidget(), &tab().charts());
}

// Lights the figures do not fit: a single line at 555 nm lies far from the Planckian locus (no
// CCT, no rendering indices); a Planckian light with a green line on it lies above the locus by
// more than 0.0054 (a CRI, not meaningful); the same radiator at a thousandth of its light is
// below 1 lx (figures uncertain).
TEST_F(ColourTabTest, LightsTheFiguresDoNotFitAreShownWithTheirWarnings) {
    std::vector<float> line(401, 0.0f);
    line[555 - 380] = 100.0f;
    AttachLamp(line, "QVX-LINE");
    tab().measureButton->click();
    for (const char* name : {"CCT", "Duv", "Ra", "R9", "Rf", "Rg"}) EXPECT_EQ(Figure(name), "\u2014") << name;
    EXPECT_NE(Figure("x"), "\u2014");
    EXPECT_TRUE(Warnings().contains("too far from the Planckian locus")) << Warnings().toStdString();
    EXPECT_TRUE(tab().figurePanel().warningsLabel->isVisibleTo(tab().page));
    EXPECT_TRUE(tab().charts().criBars().values().empty());
    EXPECT_EQ(tab().charts().vectorGraphic().arrows(), 0);

    std::vector<float> greenish = PlanckianSpectrum(3000);
    for (int nm = 525; nm <= 535; ++nm) greenish[static_cast<std::size_t>(nm - 380)] += 12.0f;
    AttachLamp(greenish, "QVX-GREEN");
    tab().measureButton->click();
    EXPECT_GT(Figure("Duv").toDouble(), 0.0054);
    EXPECT_LT(Figure("Duv").toDouble(), 0.05);
    EXPECT_NE(Figure("Ra"), "\u2014");
    EXPECT_TRUE(Warnings().contains("the CRI is not meaningful")) << Warnings().toStdString();
    EXPECT_FALSE(Warnings().contains("weak"));

    AttachLamp(PlanckianSpectrum(3000, 0.001), "QVX-WEAK");
    tab().measureButton->click();
    EXPECT_LT(Figure("Illuminance").section(' ', 0, 0).toDouble(), 1.0);
    EXPECT_EQ(Figure("CCT"), "3000 K");
    EXPECT_EQ(Warnings(), "\u26a0 the light is weak (Y below 1): the colour figures are uncertain");
}

// A file of "nm value" lines (a comment, a header, tabs) at 5 nm: a radiator of 2856 K, CIE
// illuminant A's temperature on today's c2 (x 0.44757, y 0.40745). Its values are relative: no
// illuminance ("N/A"), and the spectrum drawn to a peak of 1.
TEST_F(ColourTabTest, ASpectrumFileIsLoadedAndShown) {
    const auto path = files.path() / "lamp A.txt";
    {
        std::ofstream out(path);
        out << "# a Planckian radiator\nnm\tW\n";
        for (int nm = 360; nm <= 830; nm += 5) out << nm << '\t' << Planck(2855.54, nm) * 1e12 << '\n';
    }
    prompter.files = {QString::fromStdString(path.string())};
    tab().loadButton->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_EQ(tab().figurePanel().sourceLabel->text(), "Spectrum file lamp A.txt");
    EXPECT_EQ(Figure("Illuminance"), "N/A");
    EXPECT_EQ(Figure("CCT"), "2856 K");
    EXPECT_NEAR(Figure("x").toDouble(), 0.44757, 1.5e-4);
    EXPECT_NEAR(Figure("y").toDouble(), 0.40745, 1.5e-4);
    EXPECT_EQ(Figure("Ra"), "100.0");
    EXPECT_NEAR(tab().charts().spectrum().peak(), 1.0, 1e-12);
    EXPECT_EQ(tab().charts().spectrum().chart()->yAxis->label(), "relative");

    // A file that does not cover 380-780 nm is refused with its name and the reason; the colour
    // shown before stays. Cancelling the dialog does nothing.
    const auto narrow = files.path() / "narrow.csv";
    std::ofstream(narrow) << "400,1\n405,1\n410,1\n";
    prompter.files = {QString::fromStdString(narrow.string())};
    tab().loadButton->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("Load spectrum failed: " + QString::fromStdString(narrow.string())))
        << prompter.messages[0].toStdString();
    EXPECT_TRUE(prompter.messages[0].contains("380")) << prompter.messages[0].toStdString();
    EXPECT_EQ(Figure("CCT"), "2856 K");
    tab().loadButton->click();
    EXPECT_EQ(prompter.messages.size(), 1);
}

// The measured spectrum as CSV, ".csv" added to a name without it; the file loads back to the
// same figures.
TEST_F(ColourTabTest, SaveSpectrumWritesTheReadingAsCsv) {
    tab().saveButton->click();
    EXPECT_EQ(prompter.messages, QStringList{"No spectrum to save."});
    prompter.messages.clear();

    AttachLamp(PlanckianSpectrum(4500));
    tab().measureButton->click();
    const QString cct = Figure("CCT"), ra = Figure("Ra");
    prompter.files = {QString::fromStdString((files.path() / "reading").string())};
    tab().saveButton->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    const std::string csv = testing::ReadWholeFile(files.path() / "reading.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "wavelength_nm,value");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 402);
    EXPECT_NE(csv.find("\n560,7\n"), std::string::npos) << csv.substr(0, 300);

    prompter.files = {QString::fromStdString((files.path() / "reading.csv").string())};
    tab().loadButton->click();
    EXPECT_EQ(Figure("CCT"), cct);
    EXPECT_EQ(Figure("Ra"), ra);

    prompter.files = {QString::fromStdString((files.path() / "no-such-folder" / "x.csv").string())};
    tab().saveButton->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("Save spectrum failed:")) << prompter.messages[0].toStdString();
}

// Without a meter Measure says so; a reading that fails is reported and the colour shown stays.
TEST_F(ColourTabTest, WithoutAMeterOrWhenTheReadingFailsTheColourShownStays) {
    tab().measureButton->click();
    EXPECT_EQ(prompter.messages, QStringList{"No meter is connected."});
    EXPECT_FALSE(tab().shown());
    prompter.messages.clear();

    AttachLamp(PlanckianSpectrum(3000));
    tab().measureButton->click();
    lastMeter->SetFaults({.silent = true});
    tab().measureButton->click();
    EXPECT_EQ(prompter.messages,
              QStringList{"Colour measurement failed: the spectral measurement of SIM00001 (TX4-AX) failed."});
    EXPECT_EQ(Figure("CCT"), "3000 K");
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
}

// While a capture series runs, or a PstLM run, the meter is theirs: Measure is refused (and
// during a run disabled) and nothing is measured; a file can still be loaded.
TEST_F(ColourTabTest, MeasureIsRefusedWhileACaptureOrAPstLmRunHoldsTheMeter) {
    AttachLamp(PlanckianSpectrum(3000));
    StartCapture();
    tab().measureButton->click();
    EXPECT_EQ(prompter.messages, QStringList{"Warning!! Flicker is running."});
    EXPECT_FALSE(tab().shown());
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::CaptureSeries);
    frame->StartStopClicked();
    ASSERT_FALSE(frame->capturing());

    prompter.messages.clear();
    lastMeter->SetFaults({.staysBusy = true});  // the run waits on the meter until it is ended
    frame->pstCaptureButton->click();
    ASSERT_TRUE(frame->pstLmTab().running());
    EXPECT_FALSE(tab().measureButton->isEnabled());
    tab().MeasureClicked();  // as if reached all the same
    EXPECT_EQ(prompter.messages, QStringList{"Warning!! PstLM is running."});
    EXPECT_FALSE(tab().shown());
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::PstLmRun);
}

}  // namespace
}  // namespace quavix
