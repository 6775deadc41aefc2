// The main window with its real widgets, a simulated bridge in simulated time, the capture pacer
// fired by hand and the prompts answered by the recording prompter.
#pragma once

#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "shell/main_window.h"
#include "support/eventually.h"
#include "support/manual_timer.h"
#include "support/recording_prompter.h"
#include "support/test_files.h"
#include "workspace/flicker_workspace.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quavix::testing {

inline SimulatedMeterConfig Meter(const std::string& bridgeSerial, const std::string& meterSerial) {
    SimulatedMeterConfig c;
    c.bridgeSerial = bridgeSerial;
    c.meterSerial = meterSerial;
    return c;
}

// A TX4-A: no shutter of its own, so every mount asks for a dark calibration.
inline SimulatedMeterConfig ShutterlessMeter() {
    SimulatedMeterConfig c = Meter("BR-1", "QX-0001");
    c.modelCode = 0xA3;
    c.light.dcVolts = 1.0;
    return c;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
        auto manual = std::make_unique<ManualTimer>();
        pacer = manual.get();
        window = std::make_unique<MainWindow>(list, prompter, std::move(manual), MainWindow::Options{.startMonitor = false});
    }
    void TearDown() override { window.reset(); }
    // One monitor poll and one tick of the window's timer.
    void Tick() {
        list.MonitorPoll();
        window->MountTimerTick();
    }
    QString DeviceNameText() const { return window->workspace->deviceNameLabel->text(); }
    FlickerWorkspace& Workspace() const { return *window->workspace; }
    // One tick of the capture pacer and the worker's capture after it.
    void FireAndWaitForCapture() {
        CaptureEngine& engine = Workspace().captureEngine();
        ASSERT_TRUE(Eventually([&] { return engine.running() && pacer->active(); }));
        const auto before = engine.captureCount();
        ASSERT_TRUE(pacer->Fire());
        ASSERT_TRUE(Eventually([&] { return engine.captureCount() > before; }));
    }
    // The mounted meter's capture is under way and waits on the meter until it is cancelled.
    void StartACaptureThatNeverEnds(SimulatedMeter& meter) {
        meter.SetFaults({.staysBusy = true});
        ASSERT_TRUE(Eventually([&] { return Workspace().captureEngine().running() && pacer->active(); }));
        ASSERT_TRUE(pacer->Fire());
        ASSERT_TRUE(Eventually([&] { return window->mountedDevice()->busy > 0; }));
    }

    const ScratchDirectory scratch{"window"};  ///< XDG_CONFIG_HOME of the test
    VirtualClock clock;
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
    RecordingPrompter prompter;
    ManualTimer* pacer = nullptr;
    std::unique_ptr<MainWindow> window;
};

}  // namespace quavix::testing
