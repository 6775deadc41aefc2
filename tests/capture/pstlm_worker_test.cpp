#include "capture/pstlm_worker.h"

#include "support/eventually.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>

namespace quavix {
namespace {

using testing::Eventually;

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
    EXPECT_TRUE(runningAtResult);
    ASSERT_TRUE(result->pst);
    EXPECT_NEAR(*result->pst, 0.712, 0.004);
    EXPECT_NEAR(result->fundamentalHz, 8.8, 0.01);
    EXPECT_EQ(result->svm, analyser->svm);
    EXPECT_FALSE(worker.Request({}));  // no analyser
}

TEST(PstLmWorker, FailedCaptureStillAnswersWithoutPstForAShortBlock) {
    std::optional<PstLmResult> result;
    PstLmWorker worker([](int, bool, int, FlickerAnalyser&, const std::atomic<bool>&) { return false; },
                       [&](const PstLmResult& r) { result = r; });
    auto analyser = CreateAnalyser(16384, 4096, 100, 1000);  // 4 s: nothing after settling
    ASSERT_TRUE(worker.Request({.analyser = analyser.get()}));
    ASSERT_TRUE(Eventually([&] { return !worker.running(); }));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->pst);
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
            [&](const PstLmResult&) { answered = true; });
        ASSERT_TRUE(worker.Request({.analyser = analyser.get()}));
        ASSERT_TRUE(Eventually([&] { return capturing.load(); }));
    }
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace quavix
