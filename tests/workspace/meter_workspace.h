// A workspace with its real widgets in front of simulated meters in simulated time, the capture
// pacer fired by hand and the prompts answered by the recording prompter.
#pragma once

#include "device/simulation/simulated_bridge.h"
#include "support/eventually.h"
#include "support/gated_clock.h"
#include "support/manual_timer.h"
#include "support/recording_prompter.h"
#include "support/test_files.h"
#include "workspace/flicker_workspace.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quavix::testing {

class MeterWorkspaceTest : public ::testing::Test {
protected:
    static SimulatedMeterConfig Lamp(std::uint16_t model = 0xAD) {  // TX4-AX, with a shutter
        SimulatedMeterConfig c;
        c.modelCode = model;
        c.light.dcVolts = 1.2;
        c.light.sines = {{100.0, 0.3}};
        return c;
    }

    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        list.Start(false, 300);
        auto manual = std::make_unique<ManualTimer>();
        timer = manual.get();
        frame = std::make_unique<FlickerWorkspace>("Lumenkit Quavix 1.0.3.2", list, prompter, std::move(manual));
        frame->resize(1024, 736);
    }
    void TearDown() override { frame.reset(); }

    std::shared_ptr<DeviceRecord> Attach(const SimulatedMeterConfig& meter) {
        lastMeter = bridge.Attach(meter);
        list.MonitorPoll();
        std::shared_ptr<DeviceRecord> record;
        for (auto r = list.Head(); r; r = list.Next(*r))
            if (r->bridgeSerial == meter.bridgeSerial) record = r;
        frame->AttachDevice(record, list.SlotForSerial(meter.bridgeSerial));
        return record;
    }

    QPushButton* Button(const char* name) { return frame->findChild<QPushButton*>(name); }

    // Starts continuous capture and waits until its worker runs.
    void StartCapture() {
        frame->StartStopClicked();
        ASSERT_TRUE(frame->capturing());
        ASSERT_TRUE(Eventually([&] { return frame->captureEngine().running() && timer->active(); }));
    }

    // One tick of the pacer, the engine's capture, then the frame's capture step.
    void CaptureOne() {
        CaptureEngine& engine = frame->captureEngine();
        ASSERT_TRUE(Eventually([&] { return engine.running() && timer->active(); }));
        const auto before = engine.captureCount();
        ASSERT_TRUE(timer->Fire());
        ASSERT_TRUE(Eventually([&] { return engine.captureCount() > before; }));
        frame->CaptureStep();
    }

    const ScratchDirectory scratch{"mws"};
    const std::filesystem::path& config = scratch.path();  ///< XDG_CONFIG_HOME of the test
    GatedClock clock;  ///< simulated time, which a test may stop at a moment of a long operation
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
    RecordingPrompter prompter;
    ManualTimer* timer = nullptr;
    std::shared_ptr<SimulatedMeter> lastMeter;
    std::unique_ptr<FlickerWorkspace> frame;
};

}  // namespace quavix::testing
