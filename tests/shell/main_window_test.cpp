// The main window with a simulated bridge: mounting and unmounting as meters come and go.
#include "shell/main_window.h"

#include "device/simulation/simulated_bridge.h"
#include "device/view/device_status_view.h"
#include "device/virtual_clock.h"
#include "shell/single_instance.h"
#include "ui/skin.h"
#include "support/manual_timer.h"
#include "support/recording_prompter.h"
#include "workspace/flicker_workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quavix {
namespace {

SimulatedMeterConfig Meter(const std::string& bridgeSerial, const std::string& meterSerial) {
    SimulatedMeterConfig c;
    c.bridgeSerial = bridgeSerial;
    c.meterSerial = meterSerial;
    return c;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<MainWindow>(list, prompter, std::make_unique<testing::ManualTimer>(),
                                          MainWindow::Options{.startMonitor = false});
        window->TakeInstanceLock();
    }
    void TearDown() override { window.reset(); }
    // One monitor poll and one tick of the window's timer.
    void Tick() {
        list.MonitorPoll();
        window->MountTimerTick();
    }
    QString DeviceNameText() const { return window->workspace->deviceNameLabel->text(); }

    VirtualClock clock;
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
    testing::RecordingPrompter prompter;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, AMeterPluggedInIsMountedAndPulledOutUnmounted) {
    EXPECT_EQ(window->windowTitle(), "Lumenkit Quavix");
    bridge.Attach(Meter("BR-1", "QX-0001"));
    Tick();
    ASSERT_TRUE(window->mountedDevice());
    EXPECT_EQ(DeviceNameText(), "Dev : QX-0001");
    EXPECT_EQ(window->workspace->device(), window->mountedDevice());
    EXPECT_EQ(window->mountedSlot(), 0);

    bridge.Detach("BR-1");
    Tick();
    EXPECT_FALSE(window->mountedDevice());
    EXPECT_EQ(DeviceNameText(), "Dev : ");
    EXPECT_FALSE(window->workspace->device());
    EXPECT_EQ(list.SlotForSerial("BR-1"), -1);
}

TEST_F(MainWindowTest, WithoutAutoConnectionTheSelectedMeterIsMountedByTheButton) {
    window->workspace->autoConnectionCheck->setChecked(false);
    bridge.Attach(Meter("BR-1", "QX-0001"));
    Tick();
    EXPECT_FALSE(window->mountedDevice());
    QTreeWidget* tree = window->workspace->deviceStatus->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->topLevelItem(0)->child(2)->setSelected(true);  // a detail line: nothing to mount
    window->workspace->mountButton->click();
    EXPECT_FALSE(window->mountedDevice());
    tree->clearSelection();
    tree->topLevelItem(0)->setSelected(true);
    window->workspace->mountButton->click();
    ASSERT_TRUE(window->mountedDevice());
    EXPECT_EQ(DeviceNameText(), "Dev : QX-0001");
}

// The mounted meter goes while another stays: it is let go at once (its record is never used
// again), and the one left is mounted in its place.
TEST_F(MainWindowTest, TheMountedMeterLeavingWhileAnotherStaysIsReplaced) {
    bridge.Attach(Meter("BR-1", "QX-0001"));
    Tick();
    bridge.Attach(Meter("BR-2", "QX-0002"));
    Tick();
    ASSERT_EQ(window->mountedDevice()->meterSerial, "QX-0001");
    const std::weak_ptr<DeviceRecord> gone = window->mountedDevice();
    bridge.Detach("BR-1");
    Tick();
    ASSERT_TRUE(window->mountedDevice());
    EXPECT_EQ(window->mountedDevice()->meterSerial, "QX-0002");
    EXPECT_EQ(DeviceNameText(), "Dev : QX-0002");
    EXPECT_EQ(window->workspace->device(), window->mountedDevice());
    EXPECT_TRUE(gone.expired());  // nothing holds the removed meter's record any more
}

TEST_F(MainWindowTest, TwoMetersWithoutFixtureAreNotMountedAutomatically) {
    bridge.Attach(Meter("BR-1", "QX-0001"));
    bridge.Attach(Meter("BR-2", "QX-0002"));
    Tick();
    EXPECT_FALSE(window->mountedDevice());
    EXPECT_EQ(window->workspace->deviceStatus->tree()->topLevelItemCount(), 0);
}

TEST_F(MainWindowTest, TheOnlyMeterWithTheReservedBridgeSerialIsNotMounted) {
    bridge.Attach(Meter("qvx_at001n", "QX-0009"));
    Tick();
    EXPECT_FALSE(window->mountedDevice());
}

TEST(SingleInstanceLock, OnlyOneHolderUntilItLetsGo) {
    const std::string name = "quavix-test-" + std::to_string(::getpid());
    auto first = SingleInstanceLock::Acquire(name);
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstanceLock::Acquire(name));
    first.reset();
    EXPECT_TRUE(SingleInstanceLock::Acquire(name));
}

TEST(Skin, TheColdStyleSheetFromTheSkinFolder) {
    const auto folder = std::filesystem::temp_directory_path() / ("quavix_skin_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Cold.qss") << "QWidget { color: #123456; }";
    EXPECT_TRUE(ActivateSkin(QString::fromStdString(folder.string()), "Cold"));
    EXPECT_EQ(qApp->styleSheet(), "QWidget { color: #123456; }");
    EXPECT_FALSE(ActivateSkin(QString::fromStdString(folder.string()), "Warm"));
    qApp->setStyleSheet(QString());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quavix
