#include "compliance/measurement_warnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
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

// The transformed record must hold two periods even at the lowest frequency its fundamental's bin
// admits. 4096 samples at 4096 Hz transform one second in 1 Hz bins; 1024 samples at 65536 Hz
// 15.6 ms in 64 Hz bins, where a 100 Hz light (1.56 periods) lands in the 128 Hz bin, whose lowest
// frequency, 96 Hz, gives 1.5. A constant light has no period to count.
TEST(MeasurementWarnings, TwoPeriodsAreNeeded) {
    struct Case {
        std::uint32_t samples, rate;
        double hz;
        bool tooShort;
    };
    for (const Case& c : {Case{4096, 4096, 1.0, true}, Case{4096, 4096, 2.0, true}, Case{4096, 4096, 3.0, false},
                          Case{4096, 4096, 0.0, false}, Case{1024, 65536, 100.0, true}, Case{1024, 65536, 200.0, false}}) {
        auto a = Block(c.samples, c.rate, [&](double t) { return 1.0 + 0.5 * std::sin(kTwoPi * c.hz * t); });
        ASSERT_TRUE(a);
        const MeasurementWarnings w = FindWarnings(*a, std::nullopt, {});
        EXPECT_EQ(w.Has(MeasurementWarning::kTooShort), c.tooShort) << c.hz << " Hz at " << c.rate;
        EXPECT_EQ(w.figuresTrustworthy(), !c.tooShort) << c.hz << " Hz at " << c.rate;
    }
}

// A file that ends early: the missing samples are zeros, no light, and are not judged as if
// measured. A spreadsheet's 65536 rows of a PstLM record say how many the file held.
TEST(MeasurementWarnings, SamplesMissingFromAFile) {
    struct Case {
        std::uint32_t samples, rows;
        bool filterOn;
        bool missing;
        std::uint32_t needed;
    };
    for (const Case& c : {Case{16384, 18432, false, false, 0}, Case{16384, 16384, false, false, 0},
                          Case{16384, 16383, false, true, 16384}, Case{16384, 16483, true, true, 16484},
                          Case{16384, 16484, true, false, 0}, Case{737280, 65536, false, true, 737280}}) {
        auto a = CreateAnalyser(c.samples, c.samples == 737280 ? 4096 : 32768, 100, 1000.0);
        const double rate = a->sampleRate();
        for (std::uint32_t i = 0; i < c.rows; ++i) a->volts()[i] = static_cast<float>(Sine100(i / rate));
        a->SetFilledCount(c.rows);
        a->Analyse(c.filterOn);
        const MeasurementWarnings w = FindWarnings(*a, std::nullopt, {});
        EXPECT_EQ(w.Has(MeasurementWarning::kMissingSamples), c.missing) << c.rows;
        EXPECT_EQ(w.figuresTrustworthy(), !c.missing) << c.rows;
        if (!c.missing) continue;
        ASSERT_FALSE(w.Texts().empty());
        EXPECT_EQ(w.Texts()[0], "only " + std::to_string(c.rows) + " of " + std::to_string(c.needed) + " samples in the file");
    }
}

// Figures relative to the light level need a light level: a record whose mean is not above 0 V
// (voltages below 0 in a file, or no light at all) is not judged.
TEST(MeasurementWarnings, NoLightAndFiguresThatAreNotNumbers) {
    auto below = Block(16384, 32768, [](double t) { return Sine100(t) - 2.0; });
    EXPECT_LT(below->percentFlicker, 0.0f);
    const MeasurementWarnings w = FindWarnings(*below, std::nullopt, {});
    EXPECT_TRUE(w.Has(MeasurementWarning::kNoLight));
    EXPECT_FALSE(w.figuresTrustworthy());
    EXPECT_TRUE(FindWarnings(*Block(16384, 32768, [](double) { return 0.0; }), std::nullopt, {}).Has(MeasurementWarning::kNoLight));

    auto huge = Block(16384, 32768, [](double t) { return 3.0e38 * Sine100(t); });  // sums overflow
    const MeasurementWarnings h = FindWarnings(*huge, std::nullopt, {});
    EXPECT_TRUE(h.Has(MeasurementWarning::kNotFinite));
    EXPECT_FALSE(h.figuresTrustworthy());
    auto good = Block(16384, 32768, Sine100);
    EXPECT_TRUE(FindWarnings(*good, std::numeric_limits<double>::quiet_NaN(), {}).Has(MeasurementWarning::kNotFinite));
}

// A cut-off close above the flicker takes some of it away, and a cut-off below it most: the
// figures would understate the flicker. 100 taps at 32768 Hz.
TEST(MeasurementWarnings, AFilterThatWeakensTheFlicker) {
    struct Case {
        double cutoff;
        bool weakened;
    };
    for (const Case c : {Case{1000, false}, Case{400, true}, Case{50, true}}) {
        auto a = CreateAnalyser(16384, 32768, 100, c.cutoff);
        for (std::size_t i = 0; i < a->capacity(); ++i) a->volts()[i] = static_cast<float>(Sine100(i / 32768.0));
        ASSERT_TRUE(a->Analyse(true));
        const MeasurementWarnings w = FindWarnings(*a, std::nullopt, {});
        EXPECT_EQ(w.Has(MeasurementWarning::kFilterAttenuates), c.weakened) << c.cutoff;
        EXPECT_EQ(w.figuresTrustworthy(), !c.weakened) << c.cutoff;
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

// The mean must stand more than ten dark offsets above the dark level; with no known offset
// nothing is low, and a record without any light is no light rather than low.
TEST(MeasurementWarnings, LowLight) {
    struct Case {
        double mean;
        std::optional<float> dark;
        bool subtracted;
        bool low;
    };
    for (const Case& c : {Case{0.09, 0.01f, true, true}, Case{0.11, 0.01f, true, false},
                          Case{0.105, 0.01f, false, true}, Case{0.115, 0.01f, false, false},
                          Case{0.01, std::nullopt, true, false}, Case{0.0, std::nullopt, true, false},
                          Case{0.0, 0.01f, true, false}}) {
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
