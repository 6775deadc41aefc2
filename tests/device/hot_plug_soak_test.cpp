// A long run of meters plugged in and pulled out, two at a time, in simulated time, while a
// capture series runs on whatever meter is listed and another thread walks the list. Run under
// the address sanitizer (scripts/test) it also shows leaks and use after free.
#include "device/device_list.h"

#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quavix {
namespace {

using testing::Eventually;

constexpr int kCycles = 1000;

SimulatedMeterConfig SoakMeter(int cycle, char which) {
    SimulatedMeterConfig c;
    const std::string name = std::to_string(cycle) + which;
    c.bridgeSerial = std::string("SOAK").append(name);
    c.meterSerial = std::string("M").append(name);
    c.timeScale = 0.0;
    c.light.dcVolts = 1.0;
    return c;
}

TEST(HotPlugSoak, ThousandCyclesOfTwoMetersWhileCapturingAndWalking) {
    VirtualClock clock;
    SimulatedBridge bridge(clock);
    DeviceList list(bridge, clock);
    list.Start(false, 300);

    std::atomic<long> captures{0}, failedCaptures{0}, walks{0};
    // The capture series follows the first listed meter, as the window mounts one.
    // Both threads are asked to stop and joined when they go, also when an assertion ends the test.
    std::jthread capture([&](std::stop_token stop) {
        auto analyser = CreateAnalyser(1024, 32768, 100, 1000);
        while (!stop.stop_requested()) {
            const auto meter = list.Head();
            if (!meter) {
                std::this_thread::yield();
                continue;
            }
            const int slot = list.SlotForSerial(meter->bridgeSerial);
            if (list.CaptureFlicker(slot, true, 0, *analyser))
                ++captures;
            else
                ++failedCaptures;
        }
    });
    std::jthread walker([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            for (auto r = list.Head(); r; r = list.Next(*r)) {
                EXPECT_FALSE(r->meterSerial.empty());
                EXPECT_EQ(r->modelName, "TX4-AX");
                list.SlotForMeterSerial(r->meterSerial);
            }
            ++walks;
            std::this_thread::yield();
        }
    });

    std::vector<std::weak_ptr<DeviceRecord>> opened;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const SimulatedMeterConfig a = SoakMeter(cycle, 'A');
        const SimulatedMeterConfig b = SoakMeter(cycle, 'B');
        bridge.Attach(a);
        bridge.Attach(b);
        list.MonitorPoll();
        ASSERT_EQ(list.Count(), 2) << "cycle " << cycle;
        for (auto r = list.Head(); r; r = list.Next(*r)) opened.push_back(r);
        // Each pair of meters is captured from before it goes.
        const long before = captures + failedCaptures;
        ASSERT_TRUE(Eventually([&] { return captures + failedCaptures > before; })) << "cycle " << cycle;

        // Pulled one after the other, or both between two polls.
        bridge.Detach(cycle % 2 ? b.bridgeSerial : a.bridgeSerial);
        if (cycle % 3 != 0) {
            list.MonitorPoll();
            ASSERT_EQ(list.Count(), 1) << "cycle " << cycle;
        }
        bridge.Detach(cycle % 2 ? a.bridgeSerial : b.bridgeSerial);
        list.MonitorPoll();
        ASSERT_EQ(list.Count(), 0) << "cycle " << cycle;
        ASSERT_EQ(bridge.OpenHandleCount(), 0u) << "cycle " << cycle << ": a pulled meter's handle is still open";
    }
    capture.request_stop();
    walker.request_stop();
    capture.join();
    walker.join();

    ::testing::Test::RecordProperty("captures", std::to_string(captures) + " done, " +
                                                    std::to_string(failedCaptures) + " failed");
    ::testing::Test::RecordProperty("walks", std::to_string(walks));
    EXPECT_GE(captures, kCycles / 2) << failedCaptures << " failed";
    EXPECT_GT(walks, 0);
    // Every record freed once nobody holds it; every slot free again for 16 new meters.
    EXPECT_EQ(opened.size(), 2u * kCycles);
    for (const auto& record : opened) EXPECT_TRUE(record.expired());
    for (int i = 0; i < DeviceList::kSlotCount; ++i) bridge.Attach(SoakMeter(kCycles + i, 'S'));
    list.MonitorPoll();
    std::set<int> slots;
    for (int i = 0; i < DeviceList::kSlotCount; ++i) slots.insert(list.SlotForSerial(SoakMeter(kCycles + i, 'S').bridgeSerial));
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(DeviceList::kSlotCount));
    EXPECT_EQ(*slots.begin(), 0);
    list.Stop();
    EXPECT_EQ(bridge.OpenHandleCount(), 0u);
}

}  // namespace
}  // namespace quavix
