// The report buttons of the main window's workspace lead to their reports' information forms.
#include "shell/main_window.h"

#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "reports/colour_report_export.h"
#include "reports/report_export.h"
#include "reports/report_information_form.h"
#include "support/manual_timer.h"
#include "support/recording_prompter.h"
#include "support/test_files.h"
#include "workspace/colour_tab.h"
#include "workspace/flicker_workspace.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace quavix {
namespace {

// The window with its report picture folder in the test's own folder.
class ReportButtons : public ::testing::Test {
protected:
    // The window's exports take their folder when they are made.
    void SetUp() override {
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", data.c_str(), 1);
        mainWindow = std::make_unique<MainWindow>(list, prompter, std::make_unique<testing::ManualTimer>(),
                                                  MainWindow::Options{.startMonitor = false});
    }
    void TearDown() override { mainWindow.reset(); }

    const testing::ScratchDirectory scratch{"shell_report"};
    const std::filesystem::path& data = scratch.path();
    VirtualClock clock;
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
    testing::RecordingPrompter prompter;
    std::unique_ptr<MainWindow> mainWindow;
};

TEST_F(ReportButtons, ExportFileAndTheReportIconOpenTheInformationForm) {
    MainWindow& window = *mainWindow;
    // A measurement on show: a 100 Hz ripple on 1.2 V, analysed.
    auto a = CreateAnalyser(16384, 32768, 100, 1000);
    for (std::size_t i = 0; i < a->volts().size(); ++i)
        a->volts()[i] = static_cast<float>(1.2 + 0.3 * std::sin(2 * M_PI * 100.0 * i / a->sampleRate()));
    a->Analyse(false);
    window.workspace->tank().SetMeasurement(std::move(a), "TX4-AX", "SIM00001", "2026/12/13_10:00:00");
    window.workspace->ShowMeasurement(*window.workspace->tank().analyser(), std::nullopt, MeasurementContext{});
    ReportInformationForm& form = window.reportExport().form();
    for (QPushButton* button : {window.workspace->exportButton, window.workspace->reportButton}) {
        form.hide();
        button->click();
        EXPECT_TRUE(form.isVisible()) << button->objectName().toStdString();
    }
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_TRUE(std::filesystem::exists(data / "quavix/ReportImg/Chart_Jeita.bmp"));
}

// The Colour tab's Report button leads to the colour report's form once a colour is on show.
TEST_F(ReportButtons, TheColourTabsReportButtonOpensItsInformationForm) {
    MainWindow& window = *mainWindow;
    ColourTab& tab = window.workspace->colourTab();
    tab.reportButton->click();
    EXPECT_EQ(prompter.messages, QStringList{"No colour measurement to report."});
    EXPECT_FALSE(window.colourReportExport().form().isVisible());

    prompter.messages.clear();
    {
        std::ofstream equalEnergy(data / "e.csv");
        for (int nm = 380; nm <= 780; nm += 5) equalEnergy << nm << ",1\n";
    }
    prompter.files = {QString::fromStdString((data / "e.csv").string())};
    tab.loadButton->click();
    tab.reportButton->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_TRUE(window.colourReportExport().form().isVisible());
    EXPECT_FALSE(window.reportExport().form().isVisible());
    EXPECT_TRUE(std::filesystem::exists(data / "quavix/ReportImg/Logo_Co.bmp"));
}

}  // namespace
}  // namespace quavix
