/*
 * Checks UsbTransport against ScriptedBridge, which records the size and time limit of every call
 * and answers reads from queued bytes. Transfers go out in calls of at most 1024 bytes and stop at
 * the first failed call, with the bridge's limits checked afterwards; opening needs an attached
 * meter, and enumeration fails while another thread holds the transport lock past its wait.
 */
#include "device/usb_transport.h"

#include "scripted_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace quavix {
namespace {

using testing::ScriptedBridge;

TEST(UsbTransport, InitSetsBothTimeLimits) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    EXPECT_TRUE(transport.Init());
    EXPECT_EQ(bridge.readTimeout, 5000u);
    EXPECT_EQ(bridge.writeTimeout, 5000u);
}

TEST(UsbTransport, SerialMustFitTheCapacity) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    bridge.serial = std::string(32, 'S');
    EXPECT_EQ(transport.DeviceSerial(0, 32), bridge.serial);
    bridge.serial = std::string(33, 'S');
    EXPECT_FALSE(transport.DeviceSerial(0, 32));
    EXPECT_FALSE(transport.DeviceSerial(5, 32));  // no such meter
}

TEST(UsbTransport, TransfersMoveAtMost1024BytesPerCallAndRestoreTimeLimits) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    // 2500 bytes go out as 1024, 1024 and 452.
    const std::vector<std::uint8_t> out(2500, 0xAB);
    std::uint32_t moved = 0;
    ASSERT_TRUE(transport.Write(7, out, moved, 5000));
    EXPECT_EQ(moved, 2500u);
    ASSERT_EQ(bridge.writes.size(), 3u);
    EXPECT_EQ(bridge.writes[0].size(), 1024u);
    EXPECT_EQ(bridge.writes[1].size(), 1024u);
    EXPECT_EQ(bridge.writes[2].size(), 452u);
    EXPECT_EQ(bridge.Written(), out);

    bridge.Queue(std::vector<std::uint8_t>(2500, 0xCD));
    std::vector<std::uint8_t> in(2500);
    ASSERT_TRUE(transport.Read(7, in, moved, 5000));
    EXPECT_EQ(bridge.readSizes, (std::vector<std::size_t>{1024, 1024, 452}));
    EXPECT_EQ(in, std::vector<std::uint8_t>(2500, 0xCD));
    // After the transfers the bridge holds limits of 11 and 22, not the 5000 given to each call.
    EXPECT_EQ(bridge.readTimeout, 11u);
    EXPECT_EQ(bridge.writeTimeout, 22u);

    ASSERT_TRUE(transport.Write(7, {}, moved, 5000));  // nothing to write
    EXPECT_EQ(bridge.writes.size(), 3u);
}

TEST(UsbTransport, FirstFailedChunkEndsTheTransfer) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    // Call index 1 is the second chunk, so only the first 1024 bytes count as moved, and the write
    // limit is still 22 after the failure.
    bridge.failWriteCall = 1;
    std::uint32_t moved = 0;
    EXPECT_FALSE(transport.Write(7, std::vector<std::uint8_t>(2500), moved, 5000));
    EXPECT_EQ(moved, 1024u);
    EXPECT_EQ(bridge.writes.size(), 2u);
    EXPECT_EQ(bridge.writeTimeout, 22u);

    // 1500 bytes fill the first 1024-byte read; the second asks for 1024 with 476 left, which
    // ScriptedBridge refuses.
    bridge.Queue(std::vector<std::uint8_t>(1500));
    std::vector<std::uint8_t> in(2500);
    EXPECT_FALSE(transport.Read(7, in, moved, 5000));  // the second chunk is not there
    EXPECT_EQ(moved, 1024u);
}

TEST(UsbTransport, OpenNeedsAnAttachedMeterCloseDoesNot) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge);
    // With no meter counted, Open fails without calling the bridge.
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

// While another thread holds the transport lock longer than the lock wait, enumeration fails.
TEST(UsbTransport, CountFailsWhenTheLockCannotBeTaken) {
    ScriptedBridge bridge;
    UsbTransport transport(bridge, std::chrono::milliseconds(20));
    std::promise<void> holding, release;
    auto released = release.get_future().share();
    std::atomic<bool> first{true};
    // Only the first count blocks, inside GetNumDevices with the lock held, until release; later
    // counts return at once.
    bridge.onCount = [&] {
        if (!first.exchange(false)) return;
        holding.set_value();
        released.wait();
    };
    std::thread holder([&] { EXPECT_EQ(transport.DeviceCount(), 1); });
    holding.get_future().wait();
    // The main thread cannot take the lock within 20 ms, so it gets -1 and Open fails too.
    EXPECT_EQ(transport.DeviceCount(), -1);
    BridgeHandle handle = 0;
    EXPECT_FALSE(transport.Open(handle, 0));
    release.set_value();
    holder.join();
    EXPECT_EQ(transport.DeviceCount(), 1);
}

}  // namespace
}  // namespace quavix
