#include "device/device_list.h"

#include "device/device_protocol.h"
#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace quavix {
namespace {

using namespace std::chrono_literals;
using testing::Eventually;

SimulatedMeterConfig Meter(const std::string& bridgeSerial, const std::string& meterSerial = "M-1") {
    SimulatedMeterConfig c;
    c.bridgeSerial = bridgeSerial;
    c.meterSerial = meterSerial;
    c.light.dcVolts = 2.0;
    return c;
}

// The list polled by hand, in simulated time.
class DeviceListTest : public ::testing::Test {
protected:
    void SetUp() override { list.Start(false, 300); }

    std::vector<std::string> Listed() {
        std::vector<std::string> serials;
        for (auto r = list.Head(); r; r = list.Next(*r)) serials.push_back(r->bridgeSerial);
        return serials;
    }

    VirtualClock clock;
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
};

TEST_F(DeviceListTest, MeterPluggedInIsOpenedIdentifiedAndPulledOutIsClosed) {
    bridge.Attach(Meter("BR-A", "QX-0001"));
    list.MonitorPoll();
    EXPECT_TRUE(list.Changed());
    EXPECT_FALSE(list.Changed());
    ASSERT_EQ(list.Count(), 1);
    const auto record = list.Head();
    EXPECT_EQ(record->bridgeSerial, "BR-A");
    EXPECT_EQ(record->meterSerial, "QX-0001");
    EXPECT_EQ(record->modelName, "TX4-AX");
    EXPECT_EQ(record->idNumber, 0);
    EXPECT_TRUE(record->sampler.hasShutter);

    list.MonitorPoll();
    EXPECT_FALSE(list.Changed());

    bridge.Detach("BR-A");
    list.MonitorPoll();
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Head(), nullptr);
}

TEST_F(DeviceListTest, PlugAndUnplugCyclesLeaveNoHandleOpen) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        bridge.Attach(Meter("BR-A"));
        list.MonitorPoll();
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(bridge.OpenHandleCount(), 1u);
        bridge.Detach("BR-A");
        list.MonitorPoll();
        ASSERT_EQ(list.Count(), 0);
        EXPECT_EQ(bridge.OpenHandleCount(), 0u) << "cycle " << cycle;
    }
}

TEST_F(DeviceListTest, UnpluggingOneOfTwoClosesOnlyItsRecord) {
    bridge.Attach(Meter("BR-A", "QX-A"));
    bridge.Attach(Meter("BR-B", "QX-B"));
    list.MonitorPoll();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"BR-A", "BR-B"}));
    EXPECT_EQ(list.SlotForSerial("BR-A"), 0);
    EXPECT_EQ(list.SlotForMeterSerial("QX-B"), 1);

    bridge.Detach("BR-A");
    list.MonitorPoll();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"BR-B"}));
    EXPECT_EQ(list.SlotForSerial("BR-A"), -1);
    EXPECT_EQ(list.SlotForSerial("BR-B"), 1);
    // The freed slot goes to the next meter that asks.
    bridge.Attach(Meter("BR-C"));
    list.MonitorPoll();
    EXPECT_EQ(list.SlotForSerial("BR-C"), 0);
}

TEST_F(DeviceListTest, AFailedCountClosesNothing) {
    bridge.Attach(Meter("BR-A"));
    list.MonitorPoll();
    list.Changed();
    bridge.SetCountFails(true);
    list.MonitorPoll();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Changed());
    bridge.SetCountFails(false);
    bridge.Detach("BR-A");
    list.MonitorPoll();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(DeviceListTest, MeterAnsweringItsThirdPingIsOpenedAfterTwoPauses) {
    auto meter = bridge.Attach(Meter("BR-A"));
    meter->SetFaults({.failingPings = 2});
    const auto start = clock.Now();
    list.MonitorPoll();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(clock.Now() - start, 200ms);
}

TEST_F(DeviceListTest, MeterNotReadyAfterFivePingsIsTriedAgainAtTheNextPoll) {
    auto meter = bridge.Attach(Meter("BR-A"));
    meter->SetFaults({.failingPings = 7});
    list.MonitorPoll();
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(list.Count(), 0);
    const auto codes = meter->ReceivedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x0101), 5);
    list.MonitorPoll();
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(DeviceListTest, SlotRules) {
    for (int i = 0; i < 17; ++i) bridge.Attach(Meter("BR-" + std::to_string(i), "QX-" + std::to_string(i)));
    list.MonitorPoll();
    ASSERT_EQ(list.Count(), 17);
    EXPECT_EQ(list.SlotForSerial("BR-3"), 0);
    EXPECT_EQ(list.SlotForSerial("BR-3"), 0);
    EXPECT_EQ(list.SlotForMeterSerial("QX-3"), 0);
    for (int i = 0; i < 16; ++i) list.SlotForSerial("BR-" + std::to_string(i));
    EXPECT_EQ(list.SlotForSerial("BR-16"), -1);
    EXPECT_EQ(list.SlotForSerial("BR-NONE"), -1);
    EXPECT_EQ(list.SlotForMeterSerial("QX-NONE"), -1);
    EXPECT_FALSE(list.ReleaseSlot(16));
    EXPECT_FALSE(list.ReleaseSlot(-1));
    EXPECT_TRUE(list.ReleaseSlot(5));
    EXPECT_EQ(list.SlotForSerial("BR-16"), 5);
}

TEST_F(DeviceListTest, FindOtherSkipsTheNamedBridgeSerial) {
    bridge.Attach(Meter("qvx_at001n"));
    list.MonitorPoll();
    EXPECT_EQ(list.FindOther("qvx_at001n"), nullptr);
    EXPECT_EQ(list.FindOther("other")->bridgeSerial, "qvx_at001n");
}

TEST_F(DeviceListTest, CaptureThroughASlotKeepsTheGainWithinRanges0To3AndKeepsNoAnalyser) {
    bridge.Attach(Meter("BR-A"));
    list.MonitorPoll();
    const int slot = list.SlotForSerial("BR-A");
    auto analyser = CreateAnalyser(1024, 8192, 100, 1000);
    // Range 3 sees the 2.0 V light at a 64th, range 0 as it is; the dark level of each range was
    // measured behind the shutter first.
    ASSERT_TRUE(list.CaptureFlicker(slot, false, 7, *analyser));
    EXPECT_NEAR(analyser->volts()[100], 2.0 / 64, 2e-4);
    ASSERT_TRUE(list.CaptureFlicker(slot, false, -5, *analyser));
    EXPECT_NEAR(analyser->volts()[100], 2.0, 2e-4);
    const auto record = list.Head();
    EXPECT_TRUE(record->sampler.darkValid);
    EXPECT_EQ(record->sampler.workingAnalyser(), nullptr);
    EXPECT_EQ(record->busy, 0);

    EXPECT_FALSE(list.CaptureFlicker(slot + 1, false, 0, *analyser));
    EXPECT_FALSE(list.CaptureFlicker(16, false, 0, *analyser));
    EXPECT_FALSE(list.CaptureFlicker(-1, false, 0, *analyser));
}

TEST_F(DeviceListTest, AutomaticGainAvoidsTheSaturatedRange) {
    SimulatedMeterConfig bright = Meter("BR-A");
    bright.light.dcVolts = 10.0;
    bridge.Attach(bright);
    list.MonitorPoll();
    auto analyser = CreateAnalyser(1024, 8192, 100, 1000);
    ASSERT_TRUE(list.CaptureFlicker(list.SlotForSerial("BR-A"), true, 0, *analyser));
    EXPECT_EQ(list.Head()->sampler.gainIndex, 1);
    EXPECT_NEAR(analyser->volts()[0], 2.5, 1e-3);
}

TEST_F(DeviceListTest, DarkCalibrationUsesTheMetersForm) {
    SimulatedMeterConfig formB = Meter("BR-B");
    formB.darkCalForm = 1;
    auto a = bridge.Attach(Meter("BR-A"));
    auto b = bridge.Attach(formB);
    list.MonitorPoll();
    EXPECT_TRUE(list.DarkCalibrate(list.SlotForSerial("BR-A")));
    EXPECT_TRUE(list.DarkCalibrate(list.SlotForSerial("BR-B")));
    const auto codesA = a->ReceivedCodes();
    const auto codesB = b->ReceivedCodes();
    EXPECT_EQ(std::count(codesA.begin(), codesA.end(), 0x1002), 1);
    EXPECT_EQ(std::count(codesB.begin(), codesB.end(), 0x1004), 1);
    EXPECT_FALSE(list.DarkCalibrate(9));
}

TEST_F(DeviceListTest, DarkOffsetsBehindTheShutterOrUnderACover) {
    auto shuttered = bridge.Attach(Meter("BR-A"));
    SimulatedMeterConfig covered = Meter("BR-B");
    covered.modelCode = 0xA3;  // a TX4-A: no shutter
    covered.light.dcVolts = 0.0;
    auto bare = bridge.Attach(covered);
    list.MonitorPoll();
    auto analyser = CreateAnalyser(1024, 8192, 100, 1000);
    // The simulated sensor's dark levels of the four ranges, in volts, rounded to whole codes.
    const std::array<double, 4> dark = {0.010, 0.012, 0.015, 0.020};

    for (const auto& [serial, meter] : {std::pair{"BR-A", shuttered}, {"BR-B", bare}}) {
        ASSERT_EQ(list.MeasureDarkOffsets(list.SlotForSerial(serial), *analyser), DarkMeasurement::kMeasured) << serial;
        std::shared_ptr<DeviceRecord> record;
        for (record = list.Head(); record->bridgeSerial != serial;) record = list.Next(*record);
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(record->sampler.darkOffsets[r], dark[r], 5.0 / 65536) << serial << r;
        // Valid with a shutter or under a cover alike: the low-light warning measures against them.
        EXPECT_TRUE(record->sampler.darkValid) << serial;
        EXPECT_EQ(record->sampler.workingAnalyser(), nullptr);
        const auto codes = meter->ReceivedCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x5010), record->hasShutter ? 2 : 0) << serial;
    }
    EXPECT_TRUE(shuttered->shutterOpen());

    // Pulled out during the measurement: a failure, however many ranges were read before, and
    // the offsets measured before stay.
    const std::shared_ptr<DeviceRecord> recordA = list.Head();
    ASSERT_EQ(recordA->bridgeSerial, "BR-A");
    const auto before = recordA->sampler.darkOffsets;
    shuttered->SetFaults({.unplugAfterTransfers = 4});
    EXPECT_EQ(list.MeasureDarkOffsets(list.SlotForSerial("BR-A"), *analyser), DarkMeasurement::kMeterFailed);
    EXPECT_EQ(recordA->sampler.darkOffsets, before);
    EXPECT_EQ(list.MeasureDarkOffsets(9, *analyser), DarkMeasurement::kMeterFailed);

    // The cover left off: the light is no dark level, and the offsets measured before stay valid.
    const std::shared_ptr<DeviceRecord> recordB = list.Next(*recordA);
    ASSERT_EQ(recordB->bridgeSerial, "BR-B");
    const auto darkB = recordB->sampler.darkOffsets;
    bare->SetLight({.dcVolts = 1.1});
    EXPECT_EQ(list.MeasureDarkOffsets(list.SlotForSerial("BR-B"), *analyser), DarkMeasurement::kNotDark);
    EXPECT_EQ(recordB->sampler.darkOffsets, darkB);
    EXPECT_TRUE(recordB->sampler.darkValid);
}

// The meter vanishes in the middle of the data phase of its block: the capture fails, the next
// poll closes its record, the other meter keeps its slot.
TEST_F(DeviceListTest, MeterPulledOutMidCapture) {
    SimulatedMeterConfig a = Meter("BR-A");
    a.modelCode = 0xA2;  // no shutter, so the capture starts with the block itself
    a.timeScale = 0.0;
    auto meter = bridge.Attach(a);
    bridge.Attach(Meter("BR-B"));
    list.MonitorPoll();
    const int slotA = list.SlotForSerial("BR-A");
    const int slotB = list.SlotForSerial("BR-B");
    auto analyser = CreateAnalyser(16384, 32768, 100, 1000);  // 36 chunks of data

    // Start (2 transfers), one status poll (3), the read request (1), then 10 chunks of data.
    meter->SetFaults({.unplugAfterTransfers = 16});
    const auto record = list.Head();
    EXPECT_FALSE(list.CaptureFlicker(slotA, false, 0, *analyser));
    EXPECT_EQ(record->lastError, kErrorDataPhase);
    EXPECT_EQ(record->lastCommand, 0x6001);

    list.MonitorPoll();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"BR-B"}));
    EXPECT_EQ(list.SlotForSerial("BR-B"), slotB);
    EXPECT_FALSE(list.CaptureFlicker(slotA, false, 0, *analyser));
    EXPECT_TRUE(list.CaptureFlicker(slotB, false, 0, *analyser));
}

// A capture waits on a meter that never finishes sampling. Its caller's flag ends it; closing the
// list ends it too, without waiting for the capture (which would run for hours of meter time).
TEST_F(DeviceListTest, AWaitingCaptureEndsWhenCancelledOrWhenItsMeterIsClosed) {
    const auto meter = bridge.Attach(Meter("BR-A"));
    list.MonitorPoll();
    const int slot = list.SlotForSerial("BR-A");
    meter->SetFaults({.staysBusy = true});
    auto analyser = CreateAnalyser(1024, 1024, 100, 1000);
    const auto record = list.Head();

    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false}, captured{true};
    std::thread cancelled([&] {
        captured = list.CaptureFlicker(slot, false, 0, *analyser, &cancel);
        done = true;
    });
    ASSERT_TRUE(Eventually([&] { return record->busy > 0; }));
    cancel = true;
    ASSERT_TRUE(Eventually([&] { return done.load(); }));
    cancelled.join();
    EXPECT_FALSE(captured);
    EXPECT_EQ(record->cancel.load(), nullptr);  // the flag is the caller's for one capture only

    done = false;
    std::thread closed([&] {
        captured = list.CaptureFlicker(slot, false, 0, *analyser);
        done = true;
    });
    ASSERT_TRUE(Eventually([&] { return record->busy > 0; }));
    list.Stop();
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(Eventually([&] { return done.load(); }));
    closed.join();
    EXPECT_FALSE(captured);
}

// Forwards to the simulated bridge and lets the test look at the list while a handle is closed.
class HookedBridge final : public UsbBridge {
public:
    explicit HookedBridge(SimulatedBridge& bridge) : bridge_(bridge) {}
    std::function<void()> onClose;

    int GetNumDevices(std::uint32_t& count) override { return bridge_.GetNumDevices(count); }
    int GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer,
                         std::uint32_t option) override {
        return bridge_.GetProductString(index, buffer, option);
    }
    int Open(std::uint32_t index, BridgeHandle& handle) override { return bridge_.Open(index, handle); }
    int Close(BridgeHandle handle) override {
        if (onClose) onClose();
        return bridge_.Close(handle);
    }
    int Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead,
             std::uint32_t timeoutMs) override {
        return bridge_.Read(handle, buffer, bytesRead, timeoutMs);
    }
    int Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& bytesWritten,
              std::uint32_t timeoutMs) override {
        return bridge_.Write(handle, data, bytesWritten, timeoutMs);
    }

private:
    SimulatedBridge& bridge_;
};

// Another thread that finds the list changed is also told so: by the time the monitor closes the
// handle of a meter pulled out, its record has left the list and the change flag is up.
TEST(DeviceListChangeFlag, IsUpAsSoonAsTheListHasChanged) {
    VirtualClock clock;
    SimulatedBridge simulated(clock);
    HookedBridge bridge(simulated);
    DeviceList list(bridge, clock);
    list.Start(false, 300);
    simulated.Attach(Meter("BR-A"));
    simulated.Attach(Meter("BR-B"));
    list.MonitorPoll();
    ASSERT_TRUE(list.Changed());

    int closes = 0;
    bridge.onClose = [&] {
        ++closes;
        EXPECT_EQ(list.Count(), 1);
        EXPECT_TRUE(list.Changed());
    };
    simulated.Detach("BR-A");
    list.MonitorPoll();
    bridge.onClose = nullptr;
    EXPECT_EQ(closes, 1);
}

TEST(DeviceList, MonitorIntervalIsClamped) {
    EXPECT_EQ(DeviceList::ClampInterval(100), 300);
    EXPECT_EQ(DeviceList::ClampInterval(700), 700);
    EXPECT_EQ(DeviceList::ClampInterval(5000), 2000);
}

// The whole life of a meter with the real monitor thread: plugged in, found, identified, captured
// from with automatic gain while the list is walked, pulled out mid-series; the list stops cleanly.
TEST(DeviceListMonitor, PlugCaptureAndPullOutWhileOtherThreadsUseTheList) {
    SimulatedBridge bridge(SteadyDeviceClock());
    DeviceList list(bridge);
    ASSERT_TRUE(list.Start(true, 100));

    SimulatedMeterConfig config = Meter("BR-LIVE", "QX-LIVE");
    config.timeScale = 0.0;
    config.light.sines = {{100.0, 0.5}};
    bridge.Attach(config);
    ASSERT_TRUE(Eventually([&] { return list.Count() == 1; }));
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(list.Head()->meterSerial, "QX-LIVE");
    const int slot = list.SlotForMeterSerial("QX-LIVE");
    ASSERT_GE(slot, 0);

    std::atomic<int> captured{0};
    std::atomic<bool> failed{false};
    std::thread capture([&] {
        auto analyser = CreateAnalyser(1024, 8192, 100, 1000);
        while (list.CaptureFlicker(slot, true, 0, *analyser)) {
            ++captured;
            analyser->Analyse(false);
            EXPECT_NEAR(analyser->fundamentalHz, 100.0, 8.0);
        }
        failed = true;
    });
    std::thread walker([&] {
        while (!failed) {
            for (auto r = list.Head(); r; r = list.Next(*r)) EXPECT_FALSE(r->meterSerial.empty());
            std::this_thread::yield();
        }
    });

    ASSERT_TRUE(Eventually([&] { return captured >= 3; }));
    bridge.Detach("BR-LIVE");
    EXPECT_TRUE(Eventually([&] { return failed.load() && list.Count() == 0; }));
    capture.join();
    walker.join();
    EXPECT_TRUE(list.Changed());
    list.Stop();
}

TEST(DeviceListMonitor, StopClosesEveryMeter) {
    VirtualClock clock;
    SimulatedBridge bridge(clock);
    bridge.Attach(Meter("BR-A"));
    bridge.Attach(Meter("BR-B"));
    DeviceList list(bridge, clock);
    list.Start(false, 300);
    list.MonitorPoll();
    ASSERT_EQ(list.Count(), 2);
    list.Stop();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SlotForSerial("BR-A"), -1);
}

}  // namespace
}  // namespace quavix
