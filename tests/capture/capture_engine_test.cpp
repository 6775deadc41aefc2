/*
 * Exercises the capture engine and its two helpers: the bounded command ring, the free and filled
 * block lists, and the engine's start, tick, stop, cancel and failure handling. Each engine takes
 * a capture function and a manual timer. The tests keep a raw pointer to the timer, fire ticks by
 * hand, and wait with Eventually because the worker thread acts on Start and on ticks. The last
 * test drives the engine through the real device list against a simulated meter.
 */
#include "capture/capture_engine.h"

#include "device/device_list.h"
#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "support/eventually.h"
#include "support/manual_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace quavix {
namespace {

using testing::Eventually;
using testing::ManualTimer;

TEST(CommandRing, HoldsEightAndKeepsOrderAcrossTheCounterWrap) {
    CommandRing ring;
    for (std::uint16_t i = 1; i <= 8; ++i) EXPECT_TRUE(ring.Push(i));
    // The ring holds eight codes, so a ninth push fails, and the eight pops that follow return the
    // codes in the order they were pushed.
    EXPECT_FALSE(ring.Push(9));
    std::uint16_t code = 0;
    for (std::uint16_t i = 1; i <= 8; ++i) {
        ASSERT_TRUE(ring.Pop(code));
        EXPECT_EQ(code, i);
    }
    EXPECT_FALSE(ring.Pop(code));
    // Each round pushes two codes and pops two, which leaves the ring empty, so the last Pop of
    // each round must fail. Over 70000 rounds the codes cast to 16 bits wrap past 65535 while
    // their order still holds.
    for (std::uint32_t i = 0; i < 70000; ++i) {
        ASSERT_TRUE(ring.Push(static_cast<std::uint16_t>(i)));
        ASSERT_TRUE(ring.Push(static_cast<std::uint16_t>(i + 1)));
        ASSERT_TRUE(ring.Pop(code));
        ASSERT_EQ(code, static_cast<std::uint16_t>(i));
        ASSERT_TRUE(ring.Pop(code));
        ASSERT_FALSE(ring.Pop(code));
    }
}

TEST(CaptureBlockQueues, FirstInFirstOutPerListAndClearDropsBoth) {
    auto a = CreateAnalyser(1024, 1024, 1, 1), b = CreateAnalyser(1024, 1024, 1, 1);
    CaptureBlockQueues ring;
    EXPECT_EQ(ring.GetFree(), nullptr);
    ring.PutFree(a.get());
    ring.PutFree(b.get());
    ring.PutFilled(b.get());
    EXPECT_EQ(ring.GetFree(), a.get());
    EXPECT_EQ(ring.GetFilled(), b.get());
    EXPECT_EQ(ring.GetFilled(), nullptr);
    // After the gets, b is still on the free list and a goes onto the filled list, so the two
    // nullptrs after Clear show that Clear empties both lists.
    ring.PutFilled(a.get());
    ring.Clear();
    EXPECT_EQ(ring.GetFree(), nullptr);
    EXPECT_EQ(ring.GetFilled(), nullptr);
}

// An engine whose captures are counted and succeed or fail as the test says.
class EngineTest : public ::testing::Test {
protected:
    // The timer pointer is taken before ownership moves into the engine, and the tests fire ticks
    // through it for as long as the engine lives.
    EngineTest() {
        auto manual = std::make_unique<ManualTimer>();
        timer = manual.get();
        engine = CreateCaptureEngine(
            [this](int slot, bool autoGain, int gain, FlickerAnalyser& block, const std::atomic<bool>& cancel) {
                // A capture that lasts until it is cancelled, while the test holds it.
                heldCaptureRunning = holdCapture.load();
                while (holdCapture && !cancel) std::this_thread::yield();
                // A held capture gets here only once cancel is set. It returns false without being
                // counted, and the stop test shows the engine does not report this as a failure.
                if (holdCapture) {
                    sawCancel = true;
                    return false;
                }
                // The capture records the settings it was called with and writes the running
                // capture count into the first sample, so a volts()[0] of 1 marks the first
                // capture.
                lastSlot = slot;
                lastAutoGain = autoGain;
                lastGain = gain;
                block.volts()[0] = static_cast<float>(++captures);
                return succeed.load();
            },
            std::move(manual));
        engine->slot = 3;
        engine->autoGain = false;
        engine->gainIndex = 2;
    }
    void StartWithBlock() {
        // Clearing drops the block from any filled list a previous series left it on, which makes
        // it the single free block. Start only sends a command, hence the wait for running.
        engine->queues().Clear();
        engine->queues().PutFree(block.get());
        engine->Start();
        ASSERT_TRUE(Eventually([&] { return engine->running(); }));
    }
    // A tick, then until the worker has dealt with it.
    void TickAndWait() {
        // Each handled tick adds one to either the capture count or the miss count, depending on
        // whether a free block was there, so a rise in their sum marks the tick as done.
        const auto before = engine->captureCount() + engine->missCount();
        ASSERT_TRUE(timer->Fire());
        ASSERT_TRUE(Eventually([&] { return engine->captureCount() + engine->missCount() > before; }));
    }

    ManualTimer* timer = nullptr;
    std::unique_ptr<CaptureEngine> engine;
    std::unique_ptr<FlickerAnalyser> block = CreateAnalyser(1024, 1024, 100, 1000);
    std::atomic<int> captures{0};
    std::atomic<bool> succeed{true};
    // holdCapture makes the capture spin until it is cancelled. heldCaptureRunning tells the test
    // the worker is inside that capture, and sawCancel records that it left because of the cancel.
    std::atomic<bool> holdCapture{false};
    std::atomic<bool> heldCaptureRunning{false};
    std::atomic<bool> sawCancel{false};
    std::atomic<int> lastSlot{-1}, lastGain{-1};
    std::atomic<bool> lastAutoGain{true};
};

TEST_F(EngineTest, EachTickCapturesOneBlockWithTheSettings) {
    EXPECT_TRUE(engine->stopped());
    StartWithBlock();
    EXPECT_FALSE(engine->stopped());
    TickAndWait();
    // The tick moved the block from the free list to the filled list.
    EXPECT_EQ(engine->queues().GetFilled(), block.get());
    EXPECT_EQ(block->volts()[0], 1.0f);
    EXPECT_EQ(lastSlot, 3);
    EXPECT_EQ(lastAutoGain, false);
    EXPECT_EQ(lastGain, 2);
}

TEST_F(EngineTest, StartAndStopWithinTheFirstSecondCapturesNothing) {
    StartWithBlock();
    EXPECT_TRUE(engine->Stop());  // returns once the worker has ended the series
    EXPECT_FALSE(engine->running());
    EXPECT_TRUE(engine->stopped());
    EXPECT_TRUE(timer->active());
    // The next tick finds the series stopped and deletes the timer.
    timer->Fire();
    ASSERT_TRUE(Eventually([&] { return !timer->active(); }));
    EXPECT_EQ(captures, 0);
    EXPECT_EQ(engine->queues().GetFilled(), nullptr);
}

// Stop sent right behind Start, before the worker has taken either: the series ends all the same,
// and the ticks that follow capture nothing.
TEST_F(EngineTest, StopRightAfterStartStopsTheSeries) {
    // The test repeats 200 times because thread timing decides when the worker takes the two
    // commands.
    for (int trial = 0; trial < 200; ++trial) {
        engine->queues().Clear();
        engine->queues().PutFree(block.get());
        engine->Start();
        engine->Stop();
        // Both commands handled: the start made a timer, the stop ended the series.
        ASSERT_TRUE(Eventually([&] { return timer->active() && !engine->running(); })) << "trial " << trial;
        ASSERT_TRUE(timer->Fire());
        // Waiting for the timer to go or for a capture, whichever comes first, lets a wrongly
        // captured tick fail the assertion below instead of slipping past.
        ASSERT_TRUE(Eventually([&] { return !timer->active() || engine->captureCount() > 0; })) << "trial " << trial;
        ASSERT_EQ(captures, 0) << "trial " << trial;
        ASSERT_TRUE(engine->stopped());
    }
}

TEST_F(EngineTest, StopCancelsTheCaptureInProgressWithoutCallingItAFailure) {
    StartWithBlock();
    holdCapture = true;
    ASSERT_TRUE(timer->Fire());
    ASSERT_TRUE(Eventually([&] { return heldCaptureRunning.load(); }));  // in a capture that ends only when cancelled
    EXPECT_TRUE(engine->Stop());
    // This is already true when Stop returns, because Stop waits for the worker to end the series,
    // and so for the held capture to return.
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(engine->running());
    EXPECT_FALSE(engine->failed());
    EXPECT_EQ(engine->queues().GetFilled(), block.get());  // handed back before the series ended
    // The next series captures again: the cancellation ended with the stop.
    holdCapture = false;
    StartWithBlock();
    TickAndWait();
    EXPECT_EQ(captures, 1);
}

TEST_F(EngineTest, DestroyingTheEngineCancelsTheCaptureInProgress) {
    StartWithBlock();
    holdCapture = true;
    ASSERT_TRUE(timer->Fire());
    ASSERT_TRUE(Eventually([&] { return heldCaptureRunning.load(); }));
    engine.reset();  // returns only once the worker has ended
    // The held capture spins until cancelled, so the reset returning at all shows that destruction
    // cancelled it.
    EXPECT_TRUE(sawCancel);
}

TEST_F(EngineTest, TicksWhileTheWorkspaceHoldsTheBlockAreMissed) {
    StartWithBlock();
    TickAndWait();
    // Taking the block off the filled list leaves no free block, so the next two ticks are counted
    // as misses.
    FlickerAnalyser* held = engine->queues().GetFilled();
    ASSERT_EQ(held, block.get());
    TickAndWait();
    TickAndWait();
    EXPECT_EQ(engine->missCount(), 2u);
    EXPECT_EQ(engine->captureCount(), 1u);
    engine->queues().PutFree(held);
    TickAndWait();
    EXPECT_EQ(engine->captureCount(), 2u);
    EXPECT_EQ(engine->queues().GetFilled(), block.get());
}

TEST_F(EngineTest, FailedCaptureEndsTheSeriesAndStillHandsTheBlockOver) {
    StartWithBlock();
    succeed = false;
    TickAndWait();
    EXPECT_TRUE(engine->failed());
    EXPECT_TRUE(engine->stopped());
    EXPECT_FALSE(engine->running());
    // The failed capture's block still reaches the filled list, so it is not lost to the next
    // series.
    EXPECT_EQ(engine->queues().GetFilled(), block.get());
    // A new start clears the failure.
    succeed = true;
    StartWithBlock();
    EXPECT_FALSE(engine->failed());
}

TEST(CaptureEngine, FullCommandRingIsRefusedButTheWorkerStillEndsOnDestruction) {
    std::atomic<bool> release{false};
    std::atomic<bool> capturing{false};
    auto timer = std::make_unique<ManualTimer>();
    ManualTimer* manual = timer.get();
    auto engine = CreateCaptureEngine(
        [&](int, bool, int, FlickerAnalyser&, const std::atomic<bool>&) {
            // This capture ignores cancel and returns only once release is set, so the worker
            // stays inside it while the test fills the command ring.
            capturing = true;
            while (!release) std::this_thread::yield();
            return true;
        },
        std::move(timer));
    auto block = CreateAnalyser(1024, 1024, 100, 1000);
    engine->slot = 0;
    engine->queues().PutFree(block.get());
    engine->Start();
    ASSERT_TRUE(Eventually([&] { return engine->running(); }));
    manual->Fire();
    // Until the worker sits in the capture it takes every command sent, before the tick.
    ASSERT_TRUE(Eventually([&] { return capturing.load(); }));
    int accepted = 0;
    // Nine sends go against a ring of eight while the worker reads none of them, so exactly one is
    // refused.
    for (int i = 0; i < 9; ++i) accepted += engine->SendCommand(99) ? 1 : 0;
    EXPECT_EQ(accepted, 8);
    // Without the release the capture would never return and the reset below would never end.
    release = true;
    engine.reset();  // joins the worker
}

// The engine with the real device list and a simulated meter, in simulated time.
TEST(CaptureEngine, CapturesFromASimulatedMeterThroughTheDeviceList) {
    VirtualClock clock;
    SimulatedBridge bridge(clock);
    SimulatedMeterConfig config;
    config.light.dcVolts = 2.0;
    bridge.Attach(config);
    DeviceList list(bridge, clock);
    list.Start(false, 300);
    list.MonitorPoll();
    auto timer = std::make_unique<ManualTimer>();
    ManualTimer* manual = timer.get();
    auto engine = CreateCaptureEngine(
        [&list](int slot, bool autoGain, int gain, FlickerAnalyser& block, const std::atomic<bool>& cancel) {
            return list.CaptureFlicker(slot, autoGain, gain, block, &cancel);
        },
        std::move(timer));
    auto block = CreateAnalyser(4096, 32768, 100, 1000);
    engine->slot = list.SlotForSerial(config.bridgeSerial);
    engine->queues().PutFree(block.get());
    engine->Start();
    ASSERT_TRUE(Eventually([&] { return engine->running(); }));
    manual->Fire();
    ASSERT_TRUE(Eventually([&] { return engine->captureCount() == 1; }));
    ASSERT_EQ(engine->queues().GetFilled(), block.get());
    // Sample 100 reads the 2 V level set on the simulated light, to within 1 mV.
    EXPECT_NEAR(block->volts()[100], 2.0, 1e-3);
    EXPECT_FALSE(engine->failed());
}

}  // namespace
}  // namespace quavix
