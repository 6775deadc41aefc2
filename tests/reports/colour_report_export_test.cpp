// The Colour tab's report with the real workspace: the chart pictures, the information form, the
// page of the colour copied at the export, and the preview's PDF.
#include "reports/colour_report_export.h"

#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "page_reading.h"
#include "reports/chart_pictures.h"
#include "reports/colour_report_page.h"
#include "reports/report_information_form.h"
#include "reports/report_preview.h"
#include "support/manual_timer.h"
#include "support/recording_prompter.h"
#include "support/test_files.h"
#include "workspace/colour_tab.h"
#include "workspace/flicker_workspace.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace quavix {
namespace {

namespace fs = std::filesystem;

class ColourReportExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        workspace = std::make_unique<FlickerWorkspace>("Quavix", list, prompter, std::make_unique<testing::ManualTimer>());
        exporter = std::make_unique<ColourReportExport>(workspace->colourTab(), prompter,
                                                        ReportPictureFolder(Path("ReportImg")), nullptr);
    }
    void TearDown() override {
        exporter.reset();
        workspace.reset();
    }
    QString Path(const std::string& name) const { return QString::fromStdString((dir / name).string()); }

    // A Planckian radiator of `kelvin` loaded as a spectrum file through the Colour tab.
    void Load(double kelvin) {
        const std::string name = std::to_string(static_cast<int>(kelvin)) + "K.csv";
        {
            std::ofstream out(dir / name);
            for (int nm = 380; nm <= 780; nm += 5) {
                const double m = nm * 1e-9;
                out << nm << ',' << 1e-30 / (std::pow(m, 5) * std::expm1(1.4388e-2 / (m * kelvin))) << '\n';
            }
        }
        prompter.files = {Path(name)};
        workspace->colourTab().loadButton->click();
        ASSERT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    }
    QStringList PreviewTexts() const { return testing::PaintedTexts(*exporter->preview().page()); }

    const testing::ScratchDirectory scratch{"colour_report"};
    const fs::path& dir = scratch.path();
    VirtualClock clock;
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
    testing::RecordingPrompter prompter;
    std::unique_ptr<FlickerWorkspace> workspace;
    std::unique_ptr<ColourReportExport> exporter;
};

TEST_F(ColourReportExportTest, WithoutAColourThereIsNoReport) {
    exporter->Export();
    exporter->Compose();
    EXPECT_EQ(prompter.messages, QStringList(2, "No colour measurement to report."));
    EXPECT_FALSE(exporter->form().isVisible());
    EXPECT_FALSE(exporter->preview().page());
}

// The form is not modal: the tab may show another colour before OK. The page is of the colour
// of the export, figures and file name alike.
TEST_F(ColourReportExportTest, ThePageIsOfTheColourOnShowWhenTheFormOpened) {
    Load(3000);
    exporter->Export();
    EXPECT_TRUE(exporter->form().isVisible());
    exporter->form().inspectorEdit->setText("Ann Lee");
    Load(6500);
    exporter->form().okButton->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_FALSE(exporter->form().isVisible());
    EXPECT_TRUE(exporter->preview().isVisible());
    ASSERT_TRUE(exporter->preview().page());
    EXPECT_EQ(exporter->preview().page()->heading(), "Colour Report");
    const QStringList texts = PreviewTexts();
    for (const char* expected : {"Colour Report", "Ann Lee", "3000K.csv", "3000 K", "100.0", "Spectrum file"})
        EXPECT_TRUE(texts.contains(expected)) << expected << ": " << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains("6500 K"));
    EXPECT_FALSE(texts.contains("6500K.csv"));
}

// Each chart is drawn to the size of its place on the page: the page needs no stretching.
TEST_F(ColourReportExportTest, ChartPicturesFitTheirPlaces) {
    Load(4000);
    const ReportPictures pictures = ColourChartPictures(workspace->colourTab().charts());
    ASSERT_EQ(pictures.size(), 5u);
    for (const auto& [name, picture] : pictures) {
        EXPECT_EQ(picture.size(), ColourReportPage::PictureRect(name).size()) << name.toStdString();
        EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    }
}

TEST_F(ColourReportExportTest, ThePreviewSavesThePageAsPdf) {
    Load(3000);
    exporter->Export();
    exporter->Compose();
    prompter.files = {Path("colour.pdf")};
    exporter->preview().SaveClicked();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    const std::string pdf = testing::ReadWholeFile(dir / "colour.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace quavix
