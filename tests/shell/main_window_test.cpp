// The main window with a simulated bridge: mounting and unmounting as meters come and go.
#include "shell/main_window.h"

#include "device/view/device_status_view.h"
#include "main_window_fixture.h"
#include "shell/single_instance.h"
#include "ui/notice_banner.h"
#include "ui/skin.h"
#include "workspace/option_tab.h"
#include "workspace/pstlm_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quavix {
namespace {

using testing::Eventually;
using testing::Meter;
using testing::ShutterlessMeter;
using MainWindowTest = testing::MainWindowTest;

TEST_F(MainWindowTest, AMeterPluggedInIsMountedAndPulledOutUnmounted) {
    EXPECT_EQ(window->windowTitle(), "Quavix");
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

// "Mount" pressed while the worker is inside a capture from the same meter, and the dark
// calibration accepted: the worker has stopped before the question, and the series goes on after.
TEST_F(MainWindowTest, MountDuringACaptureStopsTheWorkerBeforeTheDarkCalibration) {
    const auto meter = bridge.Attach(ShutterlessMeter());
    Tick();  // mounted; the question answered No
    ASSERT_TRUE(window->mountedDevice());
    Workspace().StartStopClicked();
    StartACaptureThatNeverEnds(*meter);

    bool workerRanDuringQuestion = true;
    prompter.yesNo = {true};
    prompter.whileOpen = [&] {
        if (prompter.messages.isEmpty()) {
            workerRanDuringQuestion = Workspace().captureEngine().running() || window->mountedDevice()->busy > 0;
            meter->SetFaults({});
        }
    };
    prompter.onMessage = [&](const QString& text) {
        if (text == "Please put cover on device") meter->SetLight({.dcVolts = 0.0});
    };
    Workspace().mountButton->click();
    EXPECT_FALSE(workerRanDuringQuestion);
    EXPECT_EQ(prompter.messages, (QStringList{"Please put cover on device", "Please take the cover off the device", "Dark calibration finished!"}));
    EXPECT_NEAR(window->mountedDevice()->sampler.darkOffsets[0], 0.010, 1e-4);
    EXPECT_EQ(DeviceNameText(), "Dev : QX-0001");
    EXPECT_TRUE(Workspace().capturing());
    FireAndWaitForCapture();  // the series was started again on the mounted meter
    Workspace().CaptureStep();
    EXPECT_EQ(Workspace().charts().RawPoints(), 16384);
}

// Pulled out during a capture and plugged back, with new settings waiting for the next step: the
// loss ends the series and the banner says so; the meter plugged back is mounted with its
// question while both timers keep firing. No series runs while the question is open (the
// calibration has the meter to itself), the failed block of the old meter is dropped, and the
// capture starts again only when the user asks for it.
TEST_F(MainWindowTest, AMeterPluggedBackAfterALossDuringACaptureWaitsForStart) {
    bridge.Attach(ShutterlessMeter());
    Tick();
    Workspace().StartStopClicked();
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    Workspace().optionTab->applySettingsButton->click();
    bridge.Detach("BR-1");
    FireAndWaitForCapture();  // fails: the old meter is gone
    ASSERT_TRUE(Workspace().captureEngine().failed());
    list.MonitorPoll();  // the monitor closes the old meter
    const auto meter = bridge.Attach(ShutterlessMeter());
    list.MonitorPoll();  // and opens it again

    bool seriesRanDuringQuestion = false;
    prompter.yesNo = {true};
    prompter.onMessage = [&](const QString& text) {
        if (text == "Please put cover on device") meter->SetLight({.dcVolts = 0.0});
        if (text == "Please take the cover off the device") meter->SetLight({.dcVolts = 1.0});
    };
    prompter.whileOpen = [&] {
        Workspace().CaptureTimerTick();
        window->MountTimerTick();
        seriesRanDuringQuestion = seriesRanDuringQuestion || Workspace().captureEngine().running();
    };
    window->MountTimerTick();  // unmounts the old record, mounts the new one and asks
    EXPECT_FALSE(seriesRanDuringQuestion);
    EXPECT_EQ(prompter.messages, (QStringList{"Please put cover on device", "Please take the cover off the device", "Dark calibration finished!"}));
    EXPECT_EQ(DeviceNameText(), "Dev : QX-0001");
    EXPECT_FALSE(Workspace().capturing());
    EXPECT_EQ(Workspace().startStopButton->text(), "Start");
    EXPECT_EQ(Workspace().banner->text(), "Meter QX-0001 was disconnected.");
    prompter.whileOpen = nullptr;
    Workspace().startStopButton->click();
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    EXPECT_EQ(prompter.messages.size(), 3);
    EXPECT_TRUE(Workspace().capturing());
    EXPECT_EQ(Workspace().charts().RawPoints(), 16384);
}

// Pulled out while "Start Dark calibration?" is open, and another meter plugged in: the mount
// timer does nothing inside the question (no second mount, no second question), the gone meter
// is neither calibrated nor named, and the next tick mounts the other one.
TEST_F(MainWindowTest, AMeterPulledOutWhileTheQuestionIsOpenIsNeitherCalibratedNorNamed) {
    bridge.Attach(ShutterlessMeter());
    prompter.yesNo = {true};
    int open = 0, mostOpen = 0;
    prompter.whileOpen = [&] {
        mostOpen = std::max(mostOpen, ++open);
        if (prompter.questions.size() == 1) {
            bridge.Detach("BR-1");
            SimulatedMeterConfig other = ShutterlessMeter();
            other.bridgeSerial = "BR-2";
            other.meterSerial = "QX-0002";
            bridge.Attach(other);
            list.MonitorPoll();
        }
        window->MountTimerTick();
        Workspace().CaptureTimerTick();
        --open;
    };
    Tick();
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_FALSE(window->mountedDevice());
    EXPECT_FALSE(Workspace().device());
    EXPECT_EQ(DeviceNameText(), "Dev : ");
    window->MountTimerTick();  // answered No this time
    EXPECT_EQ(DeviceNameText(), "Dev : QX-0002");
}

// Closing while the worker waits on a meter for a long capture: the capture is cancelled, the
// worker stops and every meter is closed, without waiting for the capture's end.
TEST_F(MainWindowTest, ClosingDuringALongCaptureCancelsItAndClosesEveryMeter) {
    const auto meter = bridge.Attach(Meter("BR-1", "QX-0001"));
    Tick();
    Workspace().StartStopClicked();
    StartACaptureThatNeverEnds(*meter);
    QCloseEvent close;
    QApplication::sendEvent(window.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_FALSE(Workspace().captureEngine().running());
    EXPECT_EQ(Workspace().meterUse().owner(), MeterUse::Owner::None);
    EXPECT_EQ(list.Count(), 0);
}

// Closing during a PstLM run that waits on its meter asks first. No: the run goes on and nothing
// is closed. Yes: the run is cancelled without a result and every meter is closed.
TEST_F(MainWindowTest, ClosingDuringAPstLmRunAsksThenCancelsIt) {
    const auto meter = bridge.Attach(Meter("BR-1", "QX-0001"));
    Tick();
    meter->SetFaults({.staysBusy = true});
    Workspace().pstCaptureButton->click();
    ASSERT_TRUE(Workspace().pstLmTab().running());
    ASSERT_TRUE(Eventually([&] { return window->mountedDevice()->busy > 0; }));
    for (int tick = 0; tick < 75; ++tick) Workspace().pstLmTab().ProgressTick();

    prompter.yesNo = {false};
    QCloseEvent kept;
    QApplication::sendEvent(window.get(), &kept);
    EXPECT_FALSE(kept.isAccepted());
    EXPECT_EQ(prompter.questions, QStringList{"Quit Quavix?: A PstLM measurement is running (PstLM 0:01:14 of 3:00). "
                                              "Quitting now cancels it without a result. Quit anyway?"});
    EXPECT_TRUE(Workspace().pstLmTab().running());
    EXPECT_EQ(list.Count(), 1);

    prompter.yesNo = {true};
    QCloseEvent close;
    QApplication::sendEvent(window.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_FALSE(Workspace().pstLmTab().running());
    EXPECT_EQ(Workspace().meterUse().owner(), MeterUse::Owner::None);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(prompter.messages.isEmpty());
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
    const testing::ScratchDirectory scratch("skin");
    const std::filesystem::path& folder = scratch.path();
    std::ofstream(folder / "Cold.qss") << "QWidget { color: #123456; }";
    EXPECT_TRUE(ActivateSkin(QString::fromStdString(folder.string()), "Cold"));
    EXPECT_EQ(qApp->styleSheet(), "QWidget { color: #123456; }");
    EXPECT_FALSE(ActivateSkin(QString::fromStdString(folder.string()), "Warm"));
    qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace quavix
