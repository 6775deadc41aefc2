#include "capture/pstlm_worker.h"

#include "support/eventually.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>

namespace quavix {
namespace {

using testing::Eventually;

// Only a cancelled run waits for its meter.
bool NeverSettles(int, std::chrono::nanoseconds, const std::atomic<bool>&) {
    ADD_FAILURE() << "the meter was waited for without a cancel";
    return false;
}

// The worker captures (here: fills the block with 180 s of a lamp at 8.8 Hz), analyses, computes
// PstLM, hands the three values over, and only then clears its flag.
TEST(PstLmWorker, MeasuresOnRequestAndClearsTheFlagAfterTheResult) {
    std::atomic<int> captures{0};
    std::optional<PstLmResult> result;
    std::atomic<bool> runningAtResult{false};
    PstLmWorker* self = nullptr;
    PstLmWorker worker(
        [&](int slot, bool autoGain, int gain, FlickerAnalyser& block, const std::atomic<bool>&) {
            EXPECT_EQ(slot, 4);
            EXPECT_TRUE(autoGain);
            EXPECT_EQ(gain, 1);
            ++captures;
            auto v = block.volts();
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = static_cast<float>(1.5 + 0.5 * 0.0063 * 1.5 * std::sin(2 * std::numbers::pi * 8.8 * i / 4096));
            return true;
        },
        NeverSettles,
        [&](const PstLmResult& r) {
            result = r;
            runningAtResult = self->running();
        });
    self = &worker;
    auto analyser = CreateAnalyser(737280, 4096, 100, 1000);
    EXPECT_FALSE(worker.running());
    ASSERT_TRUE(worker.Request({.slot = 4, .autoGain = true, .gainIndex = 1, .analyser = analyser.get()}));
    EXPECT_FALSE(worker.Request({.analyser = analyser.get()}));  // one at a time
    ASSERT_TRUE(Eventually([&] { return !worker.running(); }));
    EXPECT_EQ(captures, 1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->captured);
    EXPECT_TRUE(runningAtResult);
    ASSERT_TRUE(result->pst);
    EXPECT_NEAR(*result->pst, 0.712, 0.004);
    EXPECT_NEAR(result->fundamentalHz, 8.8, 0.01);
    EXPECT_EQ(result->svm, analyser->svm);
    EXPECT_FALSE(worker.Request({}));  // no analyser
}

// A failed capture answers as failed; a captured block too short to settle answers without PstLM.
TEST(PstLmWorker, FailedCaptureAndShortBlockAnswerWithoutPst) {
    for (const bool captures : {false, true}) {
        std::optional<PstLmResult> result;
        PstLmWorker worker([&](int, bool, int, FlickerAnalyser&, const std::atomic<bool>&) { return captures; },
                           NeverSettles, [&](const PstLmResult& r) { result = r; });
        auto analyser = CreateAnalyser(16384, 4096, 100, 1000);  // 4 s: nothing after settling
        ASSERT_TRUE(worker.Request({.analyser = analyser.get()}));
        ASSERT_TRUE(Eventually([&] { return !worker.running(); }));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->captured, captures);
        EXPECT_FALSE(result->pst);
    }
}

// Destroyed during its three-minute capture: the capture is cancelled and no result follows.
TEST(PstLmWorker, DestroyingTheWorkerCancelsItsCapture) {
    std::atomic<bool> capturing{false}, sawCancel{false}, answered{false};
    auto analyser = CreateAnalyser(16384, 4096, 100, 1000);
    {
        PstLmWorker worker(
            [&](int, bool, int, FlickerAnalyser&, const std::atomic<bool>& cancel) {
                capturing = true;
                while (!cancel) std::this_thread::yield();
                sawCancel = true;
                return false;
            },
            NeverSettles, [&](const PstLmResult&) { answered = true; });
        ASSERT_TRUE(worker.Request({.analyser = analyser.get()}));
        ASSERT_TRUE(Eventually([&] { return capturing.load(); }));
    }
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(answered);
}

// Cancelled during its capture: the capture gives up, the worker waits for the meter to finish
// what it was given (at most the capture's length and the margin) and answers cancelled, with
// whether the meter became ready; nothing is analysed. The worker takes the next run afterwards.
TEST(PstLmWorker, ACancelledRunWaitsForTheMeterAndAnswersCancelled) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "the meter becomes ready" : "the meter stays busy");
        std::atomic<bool> capturing{false};
        std::atomic<int> settles{0};
        std::optional<PstLmResult> result;
        std::chrono::nanoseconds waited{0};
        PstLmWorker worker(
            [&](int, bool, int, FlickerAnalyser&, const std::atomic<bool>& cancel) {
                capturing = true;
                while (!cancel) std::this_thread::yield();
                return false;
            },
            [&](int slot, std::chrono::nanoseconds longest, const std::atomic<bool>& quit) {
                EXPECT_EQ(slot, 2);
                EXPECT_FALSE(quit);
                waited = longest;
                ++settles;
                return ready;
            },
            [&](const PstLmResult& r) { result = r; });
        auto analyser = CreateAnalyser(16384, 4096, 100, 1000);
        worker.Cancel();  // nothing runs: nothing to cancel
        ASSERT_TRUE(worker.Request({.slot = 2, .analyser = analyser.get()}));
        ASSERT_TRUE(Eventually([&] { return capturing.load(); }));
        worker.Cancel();
        ASSERT_TRUE(Eventually([&] { return !worker.running(); }));
        EXPECT_EQ(settles, 1);
        // The block the meter was asked for: 16384 samples and room for the filter, rounded up
        // to 18432, at 4096 Hz.
        EXPECT_EQ(waited, std::chrono::milliseconds(4500) + PstLmWorker::kSettleMargin);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->cancelled);
        EXPECT_FALSE(result->captured);
        EXPECT_EQ(result->meterReady, ready);
        EXPECT_FALSE(result->pst);
        EXPECT_EQ(analyser->svm, 0.0f);  // not analysed

        // A new run is not cancelled by the old Cancel.
        capturing = false;
        result.reset();
        ASSERT_TRUE(worker.Request({.slot = 2, .analyser = analyser.get()}));
        ASSERT_TRUE(Eventually([&] { return capturing.load(); }));
        EXPECT_TRUE(worker.running());
        worker.Cancel();
        ASSERT_TRUE(Eventually([&] { return !worker.running(); }));
        EXPECT_EQ(settles, 2);
    }
}

// Destroyed while it waits for a cancelled run's meter: the wait ends and no result follows.
TEST(PstLmWorker, DestroyingTheWorkerEndsTheWaitForTheMeter) {
    std::atomic<bool> settling{false}, answered{false};
    auto analyser = CreateAnalyser(16384, 4096, 100, 1000);
    {
        PstLmWorker worker(
            [](int, bool, int, FlickerAnalyser&, const std::atomic<bool>& cancel) {
                while (!cancel) std::this_thread::yield();
                return false;
            },
            [&](int, std::chrono::nanoseconds, const std::atomic<bool>& quit) {
                settling = true;
                while (!quit) std::this_thread::yield();
                return false;
            },
            [&](const PstLmResult&) { answered = true; });
        ASSERT_TRUE(worker.Request({.analyser = analyser.get()}));
        worker.Cancel();
        ASSERT_TRUE(Eventually([&] { return settling.load(); }));
    }
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace quavix
