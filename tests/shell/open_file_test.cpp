// `quavix FILE`: the main window loads the file named on the command line once it is shown.
#include "shell/main_window.h"

#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "support/manual_timer.h"
#include "support/recording_prompter.h"
#include "support/test_files.h"
#include "workspace/flicker_workspace.h"

#include <QApplication>
#include <QShowEvent>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace quavix {
namespace {

struct OpenFileTest : ::testing::Test {
    void SetUp() override { setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1); }
    std::unique_ptr<MainWindow> Window(const QString& file) {
        return std::make_unique<MainWindow>(list, prompter, std::make_unique<testing::ManualTimer>(),
                                            MainWindow::Options{.startMonitor = false, .openFile = file});
    }

    const testing::ScratchDirectory scratch{"open"};  ///< XDG_CONFIG_HOME of the test
    VirtualClock clock;
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
    testing::RecordingPrompter prompter;
};

// The window as show() makes it visible, without painting it: Qt paints through its own thread
// pool, which the thread sanitizer cannot see into.
void Shown(MainWindow& window) {
    QShowEvent shown;
    QApplication::sendEvent(&window, &shown);
    QApplication::processEvents();
}

TEST_F(OpenFileTest, TheFileIsLoadedOnceTheWindowIsShown) {
    const auto window = Window(QUAVIX_TEST_DATA "/tank_1024.xlsx");
    QApplication::processEvents();
    EXPECT_EQ(window->workspace->tank().analyser()->sampleCount(), 16384u) << "nothing is loaded before the window shows";
    Shown(*window);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_EQ(window->workspace->tank().analyser()->sampleCount(), 1024u);
    EXPECT_EQ(window->workspace->figureRows().Value(0), "53.55%");
    EXPECT_EQ(window->workspace->controlPages->currentIndex(), 0);  // the figures are in view

    window->workspace->tank().SetAnalyser(nullptr);
    Shown(*window);  // shown again: the file is not loaded again
    EXPECT_EQ(window->workspace->tank().analyser(), nullptr);
}

TEST_F(OpenFileTest, AFileThatCannotBeLoadedIsReported) {
    const auto window = Window("/nonexistent/run1.xls");
    Shown(*window);
    EXPECT_EQ(prompter.messages, QStringList{"/nonexistent/run1.xls: cannot be opened: No such file or directory"});
    EXPECT_EQ(window->workspace->tank().analyser()->sampleCount(), 16384u);
    EXPECT_EQ(window->workspace->controlPages->currentIndex(), 2);  // still the Device tab
}

}  // namespace
}  // namespace quavix
