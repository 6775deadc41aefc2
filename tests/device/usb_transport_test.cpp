#include "device/usb_transport.h"

#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "scripted_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace quavix {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedBridge;

TEST(UsbTransport, SerialMustFitTheCapacity) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    bridge.serial = std::string(32, 'S');
    EXPECT_EQ(transport.DeviceSerial(0, 32), bridge.serial);
    bridge.serial = std::string(33, 'S');
    EXPECT_FALSE(transport.DeviceSerial(0, 32));
    EXPECT_FALSE(transport.DeviceSerial(5, 32));  // no such meter
}

TEST(UsbTransport, TransfersMoveAtMost1024BytesPerCallEachWithTheTransfersLimit) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    const std::vector<std::uint8_t> out(2500, 0xAB);
    std::uint32_t moved = 0;
    ASSERT_TRUE(transport.Write(7, out, moved, 5000));
    EXPECT_EQ(moved, 2500u);
    EXPECT_EQ(bridge.writeLimits, (std::vector<std::uint32_t>{5000, 5000, 5000}));
    ASSERT_EQ(bridge.writes.size(), 3u);
    EXPECT_EQ(bridge.writes[0].size(), 1024u);
    EXPECT_EQ(bridge.writes[1].size(), 1024u);
    EXPECT_EQ(bridge.writes[2].size(), 452u);
    EXPECT_EQ(bridge.Written(), out);

    bridge.Queue(std::vector<std::uint8_t>(2500, 0xCD));
    std::vector<std::uint8_t> in(2500);
    ASSERT_TRUE(transport.Read(7, in, moved, 250));
    EXPECT_EQ(bridge.readSizes, (std::vector<std::size_t>{1024, 1024, 452}));
    EXPECT_EQ(bridge.readLimits, (std::vector<std::uint32_t>{250, 250, 250}));
    EXPECT_EQ(in, std::vector<std::uint8_t>(2500, 0xCD));

    ASSERT_TRUE(transport.Write(7, {}, moved, 5000));  // nothing to write
    EXPECT_EQ(bridge.writes.size(), 3u);
}

TEST(UsbTransport, FirstFailedChunkEndsTheTransfer) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    bridge.failWriteCall = 1;
    std::uint32_t moved = 0;
    EXPECT_FALSE(transport.Write(7, std::vector<std::uint8_t>(2500), moved, 5000));
    EXPECT_EQ(moved, 1024u);
    EXPECT_EQ(bridge.writes.size(), 2u);

    bridge.Queue(std::vector<std::uint8_t>(1500));
    std::vector<std::uint8_t> in(2500);
    EXPECT_FALSE(transport.Read(7, in, moved, 5000));  // the second chunk is not there
    EXPECT_EQ(moved, 1024u);
}

TEST(UsbTransport, OpenNeedsAnAttachedMeterCloseDoesNot) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    bridge.deviceCount = 0;
    BridgeHandle handle = 0;
    EXPECT_FALSE(transport.Open(handle, 0));
    EXPECT_EQ(bridge.opens, 0);
    bridge.deviceCount = 1;
    EXPECT_TRUE(transport.Open(handle, 0));
    EXPECT_EQ(handle, 7u);
    bridge.deviceCount = 0;  // pulled out
    EXPECT_TRUE(transport.Close(handle));
    EXPECT_EQ(bridge.closes, 1);
}

// Meter A has fallen silent while meter B is written to on another thread: every read on A still
// ends when its own limit has passed (in simulated time), whatever B's transfers do meanwhile.
TEST(UsbTransport, ReadOfASilentMeterEndsWithinItsLimitWhileAnotherMeterIsInUse) {
    VirtualClock clock;
    SimulatedBridge bridge(clock);
    SimulatedMeterConfig a, b;
    a.bridgeSerial = "BR-A";
    b.bridgeSerial = "BR-B";
    bridge.Attach(a)->SetFaults({.silent = true});
    bridge.Attach(b);
    UsbTransport transport(bridge);
    BridgeHandle handleA = 0, handleB = 0;
    ASSERT_TRUE(transport.Open(handleA, 0));
    ASSERT_TRUE(transport.Open(handleB, 1));

    constexpr int kTransfers = 200;
    std::thread other([&] {
        const std::vector<std::uint8_t> bytes(64, 0x55);  // not a request: the meter skips it
        std::uint32_t written = 0;
        for (int i = 0; i < kTransfers; ++i) ASSERT_TRUE(transport.Write(handleB, bytes, written, 5000));
    });
    for (int i = 0; i < kTransfers; ++i) {
        std::array<std::uint8_t, 16> answer{};
        std::uint32_t count = 0;
        const auto start = clock.Now();
        EXPECT_FALSE(transport.Read(handleA, answer, count, 100));
        const auto waited = clock.Now() - start;
        EXPECT_LE(waited, 100ms) << "read " << i;
        if (waited > 100ms) break;
    }
    other.join();
}

// While another thread holds the transport lock longer than the lock wait, enumeration fails.
TEST(UsbTransport, CountFailsWhenTheLockCannotBeTaken) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge, std::chrono::milliseconds(20));
    std::promise<void> holding, release;
    auto released = release.get_future().share();
    std::atomic<bool> first{true};
    bridge.onCount = [&] {
        if (!first.exchange(false)) return;
        holding.set_value();
        released.wait();
    };
    std::thread holder([&] { EXPECT_EQ(transport.DeviceCount(), 1); });
    holding.get_future().wait();
    EXPECT_EQ(transport.DeviceCount(), -1);
    BridgeHandle handle = 0;
    EXPECT_FALSE(transport.Open(handle, 0));
    release.set_value();
    holder.join();
    EXPECT_EQ(transport.DeviceCount(), 1);
}

}  // namespace
}  // namespace quavix
