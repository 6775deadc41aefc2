/*
 * Checks FlickerSampler through a FakeSensor that stands in for its fetch and shutter callbacks
 * and logs every call. ReadVolts turns 16-bit codes into volts (code × 5/65536) and subtracts a
 * per-range dark offset, never going below zero. MeasureDarkOffsets reads 512 samples from each of
 * ranges 0 to 3 and stores their means, and ChooseGain picks a range from such reads. AcquireBlock
 * chains these steps: it measures dark behind the shutter while no valid dark level exists,
 * optionally picks a gain, then fetches a block as long as the working analyser's capacity (2048
 * here).
 */
#include "analysis/flicker_sampler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quavix {
namespace {

// A sensor behind the sampler's fetch and shutter operations: every range delivers one code
// (or fails), the shutter moves (or fails), and every call is logged ("fetch r n",
// "shutter open|close").
struct FakeSensor {
    // One code per range, indexed 0 to 3; an empty entry makes that range's fetch return false.
    std::array<std::optional<std::uint16_t>, 4> code{};
    bool shutterWorks = true;
    std::vector<std::string> log;

    void BindTo(FlickerSampler& sampler, bool hasShutter) {
        sampler.Bind(
            [this](int range, std::uint32_t, std::uint32_t count, std::span<std::uint16_t> codes) {
                log.push_back("fetch " + std::to_string(range) + " " + std::to_string(count));
                // The fake indexes code[range] unchecked; the sampler rejects ranges outside 0 to
                // 3 before fetching, which is why the range-4 and range -1 reads below add nothing
                // to the log.
                if (!code[range]) return false;
                // Only the first count entries are written, so a buffer longer than the request
                // keeps its tail.
                for (auto& c : codes.first(count)) c = *code[range];
                return true;
            },
            [this](bool open) {
                log.push_back(open ? "shutter open" : "shutter close");
                return shutterWorks;
            },
            hasShutter);
    }
};

// Code whose volts (code × 5/65536) are nearest to v.
std::uint16_t CodeFor(double volts) { return static_cast<std::uint16_t>(volts * 65536 / 5 + 0.5); }

class SamplerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sampler takes block sizes from this analyser; its capacity turns out to be 2048.
        analyser = CreateAnalyser(1024, 32768, 100, 1000);
        // Bound without a shutter, so AcquireBlock in these fixture tests never runs the shutter
        // dark sequence.
        sensor.BindTo(sampler, false);
        sampler.SetWorkingAnalyser(analyser.get());
    }
    std::unique_ptr<FlickerAnalyser> analyser;
    FlickerSampler sampler;
    FakeSensor sensor;
};

// Full scale 65535 gives 65535 × 5/65536 ≈ 4.99992 V. With an offset of 0.5, code 13120
// (1.0009765625 V) gives exactly 0.5009765625 V, and a reading below the offset is clamped to 0.
// Turning subtractDark off returns raw volts and leaves the stored offset alone.
TEST_F(SamplerTest, ConvertsCodesToVoltsWithDarkOffsetNeverBelowZero) {
    std::vector<std::uint16_t> codes(3);
    std::vector<float> volts(3);
    sensor.code[1] = 65535;
    ASSERT_TRUE(sampler.ReadVolts(1, 32768, 1, codes, volts));
    EXPECT_FLOAT_EQ(volts[0], 65535.0f * 5 / 65536);

    sensor.code[1] = 0;
    ASSERT_TRUE(sampler.ReadVolts(1, 32768, 1, codes, volts));
    EXPECT_EQ(volts[0], 0.0f);

    sampler.darkOffsets[1] = 0.5f;
    sensor.code[1] = 13120;  // 1.0009765625 V
    ASSERT_TRUE(sampler.ReadVolts(1, 32768, 1, codes, volts));
    EXPECT_EQ(volts[0], 0.5009765625f);
    sensor.code[1] = CodeFor(0.4);  // below the offset
    ASSERT_TRUE(sampler.ReadVolts(1, 32768, 1, codes, volts));
    EXPECT_EQ(volts[0], 0.0f);

    sampler.subtractDark = false;
    ASSERT_TRUE(sampler.ReadVolts(1, 32768, 1, codes, volts));
    EXPECT_FLOAT_EQ(volts[0], CodeFor(0.4) * 5.0f / 65536);
    EXPECT_EQ(sampler.darkOffsets[1], 0.5f);
}

// A failing fetch leaves the output untouched. Ranges 4 and -1, and a count of 3 for 2-element
// buffers, are refused without calling fetch, so only the first call is logged.
TEST_F(SamplerTest, FailedFetchLeavesVoltsAndRangeOutsideTableFails) {
    std::vector<std::uint16_t> codes(2);
    std::vector<float> volts = {7.0f, 7.0f};
    EXPECT_FALSE(sampler.ReadVolts(2, 32768, 2, codes, volts));
    EXPECT_EQ(volts, (std::vector<float>{7.0f, 7.0f}));
    sensor.code.fill(100);
    EXPECT_FALSE(sampler.ReadVolts(4, 32768, 2, codes, volts));
    EXPECT_FALSE(sampler.ReadVolts(-1, 32768, 2, codes, volts));
    EXPECT_FALSE(sampler.ReadVolts(0, 32768, 3, codes, volts));  // more than the buffers hold
    EXPECT_EQ(sensor.log.size(), 1u);
}

// Every range is read in order even after range 2 fails. The failed range's offset becomes 0, and
// the others become plain means of raw volts, because the old offsets of 9 were not subtracted.
// One failure is enough to make the result kMeterFailed.
TEST_F(SamplerTest, DarkOffsetsAreUnsubtractedMeansAndFailedRangesGetZero) {
    sampler.darkOffsets = {9, 9, 9, 9};
    sensor.code = {CodeFor(0.01), CodeFor(0.02), std::nullopt, CodeFor(0.04)};
    EXPECT_EQ(sampler.MeasureDarkOffsets(), DarkMeasurement::kMeterFailed);
    EXPECT_NEAR(sampler.darkOffsets[0], 0.01, 1e-4);
    EXPECT_NEAR(sampler.darkOffsets[1], 0.02, 1e-4);
    EXPECT_EQ(sampler.darkOffsets[2], 0.0f);
    EXPECT_NEAR(sampler.darkOffsets[3], 0.04, 1e-4);
    EXPECT_EQ(sensor.log, (std::vector<std::string>{"fetch 0 512", "fetch 1 512", "fetch 2 512", "fetch 3 512"}));
    // The dark reads leave the working analyser at its capacity of 2048.
    EXPECT_EQ(analyser->capacity(), 2048u);
}

// With no working analyser set, MeasureDarkOffsets creates and keeps its own analyser, with the
// sample rate and capacity checked below, and still reports kMeasured when all four ranges read.
TEST(FlickerSampler, DarkOffsetsWithoutWorkingAnalyserUseAnOwnOne) {
    FlickerSampler sampler;
    FakeSensor sensor;
    sensor.code.fill(CodeFor(0.02));
    sensor.BindTo(sampler, false);
    EXPECT_EQ(sampler.MeasureDarkOffsets(), DarkMeasurement::kMeasured);
    ASSERT_NE(sampler.workingAnalyser(), nullptr);
    EXPECT_EQ(sampler.workingAnalyser()->sampleRate(), 81920u);
    EXPECT_EQ(sampler.workingAnalyser()->capacity(), 10240u);
    EXPECT_NEAR(sampler.darkOffsets[3], 0.02, 1e-4);
}

// One ChooseGain scenario: current is gainIndex beforehand, codes and offsets are what each range
// reads, chosen is the expected range, and reads is the expected number of fetches.
struct GainCase {
    const char* name;
    int current;
    std::array<std::optional<std::uint16_t>, 4> codes;
    std::array<float, 4> offsets;  // chosen so that code - offset hits a level exactly
    int chosen;
    std::size_t reads;
    friend void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }
};

class ChooseGainTest : public SamplerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(ChooseGainTest, PicksLargestUnsaturatedMaximum) {
    const GainCase& c = GetParam();
    sampler.gainIndex = c.current;
    sensor.code = c.codes;
    sampler.darkOffsets = c.offsets;
    EXPECT_EQ(sampler.ChooseGain(), c.chosen);
    EXPECT_EQ(sampler.gainIndex, c.chosen);
    EXPECT_EQ(sensor.log.size(), c.reads);
    // The current range is always the first one read, whatever the outcome.
    EXPECT_EQ(sensor.log.front(), "fetch " + std::to_string(c.current) + " 512");
}

// 3 V lies inside the window where the current range is kept.
const std::uint16_t k3V = CodeFor(3.0);
// Full-scale code; any level of 4.5 V or more counts as saturated.
const std::uint16_t kSaturated = 65535;
// 13120 and 58984 codes are 1.0009765625 V and 4.5001220703125 V; the offsets bring them to
// exactly 1.0 V and 4.5 V.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseGainTest,
    ::testing::Values(GainCase{"KeepsRangeReading1_2V", 0, {CodeFor(1.2), k3V, k3V, k3V}, {}, 0, 1},
                      GainCase{"Exactly1VRereadsOthers", 0, {13120, k3V, 500, 500}, {0.0009765625f, 0, 0, 0}, 1, 4},
                      GainCase{"Exactly4_5VIsSaturated", 2, {500, 500, 58984, 500}, {0, 0, 0.0001220703125f, 0}, 0, 4},
                      GainCase{"TieKeepsLowerRange", 1, {k3V, kSaturated, k3V, kSaturated}, {}, 0, 4},
                      GainCase{"KeepsRange2At3V", 2, {kSaturated, kSaturated, k3V, kSaturated}, {}, 2, 1},
                      GainCase{"AllSaturatedGivesRange3", 0, {kSaturated, kSaturated, kSaturated, kSaturated}, {}, 3, 4},
                      GainCase{"AllFailingGivesRange3", 1, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, {}, 3, 4},
                      GainCase{"FailedRangeIsExcluded", 0, {std::nullopt, std::nullopt, CodeFor(0.5), CodeFor(0.2)}, {}, 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// With a shutter, the first capture closes it, measures all four dark offsets, reopens it, and
// only then fetches the 2048-sample block on fixed range 1.
TEST(FlickerSampler, FirstCaptureWithShutterMeasuresDarkBehindIt) {
    auto analyser = CreateAnalyser(1024, 32768, 100, 1000);
    FlickerSampler sampler;
    FakeSensor sensor;
    sensor.code.fill(CodeFor(0.02));
    sensor.BindTo(sampler, true);
    sampler.SetWorkingAnalyser(analyser.get());

    ASSERT_TRUE(sampler.AcquireBlock(false, 1));
    EXPECT_EQ(sensor.log, (std::vector<std::string>{"shutter close", "fetch 0 512", "fetch 1 512", "fetch 2 512",
                                                     "fetch 3 512", "shutter open", "fetch 1 2048"}));
    // A complete dark measurement sets darkValid, so the second capture below goes straight to the
    // fetch.
    EXPECT_TRUE(sampler.darkValid);

    sensor.log.clear();
    ASSERT_TRUE(sampler.AcquireBlock(false, 1));
    EXPECT_EQ(sensor.log, (std::vector<std::string>{"fetch 1 2048"}));
}

// MeasureDarkBehindShutter reports kMeterFailed when the shutter call fails or when any range
// fails to read; the failed range's offset becomes 0.
TEST(FlickerSampler, DarkBehindShutterReportsEveryFailingStep) {
    auto analyser = CreateAnalyser(1024, 32768, 100, 1000);
    FlickerSampler sampler;
    FakeSensor sensor;
    sensor.BindTo(sampler, true);
    sampler.SetWorkingAnalyser(analyser.get());
    const std::vector<std::string> steps = {"shutter close", "fetch 0 512", "fetch 1 512", "fetch 2 512",
                                            "fetch 3 512",   "shutter open"};

    sensor.code.fill(CodeFor(0.01));
    EXPECT_EQ(sampler.MeasureDarkBehindShutter(), DarkMeasurement::kMeasured);
    EXPECT_EQ(sensor.log, steps);
    EXPECT_TRUE(sampler.darkValid);

    sensor.shutterWorks = false;
    EXPECT_EQ(sampler.MeasureDarkBehindShutter(), DarkMeasurement::kMeterFailed);
    sensor.shutterWorks = true;
    sensor.code[3] = std::nullopt;
    EXPECT_EQ(sampler.MeasureDarkBehindShutter(), DarkMeasurement::kMeterFailed);
    EXPECT_EQ(sampler.darkOffsets[3], 0.0f);

    // The capture goes on after a failed dark measurement.
    sampler.darkValid = false;
    sensor.code[3] = CodeFor(0.01);
    sensor.shutterWorks = false;
    sensor.log.clear();
    // With the shutter failing, the close–fetch–fetch–fetch–fetch–open sequence still runs in full
    // and the block fetch follows, making seven log entries.
    EXPECT_TRUE(sampler.AcquireBlock(false, 0));
    EXPECT_EQ(sensor.log.size(), steps.size() + 1);
}

// Light through a shutter that did not close is no dark level: the ranges that saw it subtract
// nothing, the offsets are not valid, and the next capture measures again.
TEST(FlickerSampler, LightBehindTheShutterIsNoDarkLevel) {
    auto analyser = CreateAnalyser(1024, 32768, 100, 1000);
    FlickerSampler sampler;
    FakeSensor sensor;
    sensor.BindTo(sampler, true);
    sampler.SetWorkingAnalyser(analyser.get());
    sensor.code = {CodeFor(0.01), CodeFor(0.02), CodeFor(0.26), CodeFor(1.5)};
    EXPECT_EQ(sampler.MeasureDarkBehindShutter(), DarkMeasurement::kNotDark);
    EXPECT_FALSE(sampler.darkValid);
    EXPECT_NEAR(sampler.darkOffsets[1], 0.02, 1e-4);
    EXPECT_EQ(sampler.darkOffsets[2], 0.0f);
    EXPECT_EQ(sampler.darkOffsets[3], 0.0f);
    EXPECT_EQ(sensor.log.back(), "shutter open");
    // Up to the bound is dark.
    sensor.code = {CodeFor(0.01), CodeFor(0.02), CodeFor(0.03), CodeFor(0.2499)};
    EXPECT_EQ(sampler.MeasureDarkOffsets(), DarkMeasurement::kMeasured);
}

// A dark measurement that could not read every range (the meter failed, or the capture was
// cancelled) is not taken as valid: the next capture measures again behind the shutter.
TEST(FlickerSampler, AnIncompleteDarkMeasurementIsTakenAgain) {
    auto analyser = CreateAnalyser(1024, 32768, 100, 1000);
    FlickerSampler sampler;
    FakeSensor sensor;
    sensor.code.fill(CodeFor(0.02));
    sensor.code[2] = std::nullopt;
    sensor.BindTo(sampler, true);
    sampler.SetWorkingAnalyser(analyser.get());
    sampler.AcquireBlock(false, 1);
    EXPECT_FALSE(sampler.darkValid);

    sensor.code[2] = CodeFor(0.02);
    sensor.log.clear();
    ASSERT_TRUE(sampler.AcquireBlock(false, 1));
    EXPECT_EQ(sensor.log.front(), "shutter close");
    EXPECT_TRUE(sampler.darkValid);
}

// With automatic gain, range 0 at 0.5 V is below the keep window. All ranges are then read and
// range 1, at 2.5 V, is the largest unsaturated level, so the block is fetched there. Without a
// shutter, darkValid stays false and the zero offsets leave the last sample at 2.5 V.
TEST_F(SamplerTest, CaptureWithoutShutterAndWithAutomaticGain) {
    sensor.code = {CodeFor(0.5), CodeFor(2.5), CodeFor(0.6), CodeFor(0.1)};
    ASSERT_TRUE(sampler.AcquireBlock(true, 0));
    EXPECT_EQ(sensor.log.back(), "fetch 1 2048");
    EXPECT_FALSE(sampler.darkValid);
    EXPECT_NEAR(analyser->volts()[2047], 2.5, 1e-4);
    // With range 1 fixed and failing, the capture returns false.
    sensor.code[1] = std::nullopt;
    EXPECT_FALSE(sampler.AcquireBlock(false, 1));
}

}  // namespace
}  // namespace quavix
