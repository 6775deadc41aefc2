#include "compliance/measurement_warnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace quavix {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// An analysed block holding `signal` (volts at a time in seconds) over its whole capacity, with
// the codes a meter with no dark level would have sent for it.
std::unique_ptr<FlickerAnalyser> Block(std::uint32_t samples, std::uint32_t rate,
                                       const std::function<double(double)>& signal) {
    auto a = CreateAnalyser(samples, rate, 100, 1000.0);
    if (!a) return a;
    for (std::size_t i = 0; i < a->capacity(); ++i) {
        const double v = signal(static_cast<double>(i) / rate);
        a->volts()[i] = static_cast<float>(v);
        a->rawCodes()[i] = static_cast<std::uint16_t>(std::clamp(std::round(v * 65536.0 / 5.0), 0.0, 65535.0));
    }
    a->Analyse(false);
    return a;
}

double Sine100(double t) { return 1.0 + 0.5 * std::sin(kTwoPi * 100.0 * t); }

TEST(MeasurementWarnings, TopOfRangeCodeIsTheSaturationLevel) {
    EXPECT_LT((kTopOfRangeCode - 1) * 5.0 / 65536.0, FlickerSampler::kSaturationVolts);
    EXPECT_GE(kTopOfRangeCode * 5.0 / 65536.0, FlickerSampler::kSaturationVolts);
}

// A few samples at a limit of the converter are glitches; more are clipping. With only volts (a
// data file) the saturation level is the only sign, and 0 V is none.
TEST(MeasurementWarnings, ClippedSamples) {
    struct Case {
        bool codesKnown;
        std::uint16_t code;  // put into `count` samples, with its volts
        std::uint32_t count;
        bool clipped;
    };
    const Case cases[] = {
        {true, 65535, kFewClippedSamples, false}, {true, 65535, kFewClippedSamples + 1, true},
        {true, 0, kFewClippedSamples + 1, true},  {true, kTopOfRangeCode, kFewClippedSamples + 1, true},
        {true, kTopOfRangeCode - 1, 1000, false}, {false, 65535, kFewClippedSamples + 1, true},
        {false, kTopOfRangeCode, kFewClippedSamples, false}, {false, 0, 1000, false},
    };
    for (const Case& c : cases) {
        auto a = Block(16384, 32768, Sine100);
        ASSERT_TRUE(a);
        for (std::uint32_t i = 0; i < c.count; ++i) {
            const std::size_t at = 7 + 13 * i;
            a->rawCodes()[at] = c.code;
            a->volts()[at] = static_cast<float>(c.code * 5.0 / 65536.0);
        }
        MeasurementContext context;
        context.rawCodesKnown = c.codesKnown;
        const MeasurementWarnings w = FindWarnings(*a, std::nullopt, context);
        EXPECT_EQ(w.Has(MeasurementWarning::kClipped), c.clipped) << c.code << " × " << c.count;
        EXPECT_EQ(w.figuresTrustworthy(), !c.clipped);
    }
}

// 4096 samples at 4096 Hz (1 Hz bins, capacity 6144): one and a half periods of 1 Hz in the
// window are too short, three of 2 Hz are enough, and a constant light has no period to count.
TEST(MeasurementWarnings, TwoWholePeriodsAreNeeded) {
    struct Case {
        double hz;
        bool tooShort;
    };
    for (const Case& c : {Case{1.0, true}, Case{2.0, false}, Case{0.0, false}}) {
        auto a = Block(4096, 4096, [&](double t) { return 1.0 + 0.5 * std::sin(kTwoPi * c.hz * t); });
        ASSERT_TRUE(a);
        EXPECT_EQ(FindWarnings(*a, std::nullopt, {}).Has(MeasurementWarning::kTooShort), c.tooShort) << c.hz;
    }
}

// 16384 samples at 32768 Hz: bins of 2 Hz, Nyquist 16384 Hz, the top tenth from 14745.6 Hz.
TEST(MeasurementWarnings, ContentNearNyquist) {
    struct Case {
        double hz;
        double fraction;  // of the 0.5 V fundamental
        bool warned;
    };
    for (const Case& c : {Case{15000.0, 0.011, true}, Case{15000.0, 0.009, false}, Case{16000.0, 0.02, true},
                          Case{14000.0, 0.05, false}}) {
        auto a = Block(16384, 32768,
                       [&](double t) { return Sine100(t) + c.fraction * 0.5 * std::sin(kTwoPi * c.hz * t); });
        ASSERT_TRUE(a);
        EXPECT_EQ(FindWarnings(*a, std::nullopt, {}).Has(MeasurementWarning::kNearNyquist), c.warned)
            << c.hz << " Hz at " << c.fraction;
    }
}

// PstLM is refused below 2000 Hz; the warning says so when the record was long enough for it.
TEST(MeasurementWarnings, PstLMRefusedBelowItsRate) {
    struct Case {
        std::uint32_t samples;
        std::uint32_t rate;
        std::optional<double> pst;
        bool warned;
    };
    for (const Case& c : {Case{32768, 1024, std::nullopt, true}, Case{16384, 1024, std::nullopt, false},
                          Case{131072, 4096, std::nullopt, false}, Case{131072, 4096, 0.5, false}}) {
        auto a = Block(c.samples, c.rate, [](double t) { return 1.0 + 0.1 * std::sin(kTwoPi * 8.0 * t); });
        ASSERT_TRUE(a);
        EXPECT_EQ(FindWarnings(*a, c.pst, {}).Has(MeasurementWarning::kPstLMRefused), c.warned)
            << c.samples << " at " << c.rate;
    }
}

// The mean must stand more than ten dark offsets above the dark level; with no known offset only
// a record without any light is low.
TEST(MeasurementWarnings, LowLight) {
    struct Case {
        double mean;
        std::optional<float> dark;
        bool subtracted;
        bool low;
    };
    for (const Case& c : {Case{0.09, 0.01f, true, true}, Case{0.11, 0.01f, true, false},
                          Case{0.105, 0.01f, false, true}, Case{0.115, 0.01f, false, false},
                          Case{0.01, std::nullopt, true, false}, Case{0.0, std::nullopt, true, true}}) {
        auto a = Block(16384, 32768, [&](double t) { return c.mean * (1.0 + 0.2 * std::sin(kTwoPi * 100.0 * t)); });
        ASSERT_TRUE(a);
        const MeasurementContext context{true, c.dark, c.subtracted};
        EXPECT_EQ(FindWarnings(*a, std::nullopt, context).Has(MeasurementWarning::kLowLight), c.low) << c.mean;
    }
}

TEST(MeasurementWarnings, CaptureContextTakesTheRangesDarkOffset) {
    FlickerSampler sampler;
    sampler.darkOffsets = {0.01f, 0.02f, 0.03f, 0.04f};
    EXPECT_FALSE(CaptureContext(sampler, 2).darkOffsetVolts);  // not measured yet
    sampler.darkValid = true;
    sampler.subtractDark = false;
    const MeasurementContext context = CaptureContext(sampler, 2);
    EXPECT_TRUE(context.rawCodesKnown);
    EXPECT_EQ(context.darkOffsetVolts, 0.03f);
    EXPECT_FALSE(context.darkSubtracted);
}

TEST(MeasurementWarnings, AGoodBlockRaisesNone) {
    auto a = Block(16384, 32768, Sine100);
    ASSERT_TRUE(a);
    EXPECT_FALSE(FindWarnings(*a, std::nullopt, {true, 0.01f, true}).Any());
}

}  // namespace
}  // namespace quavix
