#include "analysis/flicker_analyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace quavix {
namespace {

constexpr double kPi = std::numbers::pi;

// An analyser at the workspace defaults (16384 samples at 32768 Hz, 100 taps, cut-off 1000 Hz)
// whose whole capacity holds signal(t).
std::unique_ptr<FlickerAnalyser> Filled(const std::function<double(double)>& signal, std::uint32_t n = 16384,
                                        std::uint32_t rate = 32768) {
    auto a = CreateAnalyser(n, rate, 100, 1000.0);
    auto v = a->volts();
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(signal(static_cast<double>(i) / rate));
    return a;
}

auto Sine(double dc, double amplitude, double hz) {
    return [=](double t) { return dc + amplitude * std::sin(2 * kPi * hz * t); };
}

TEST(SampleCapacity, AddsTwoFiltersAndRoundsUp) {
    EXPECT_EQ(SampleCapacity(16384, 100, true), 18432u);
    EXPECT_EQ(SampleCapacity(1024, 100, true), 2048u);
    EXPECT_EQ(SampleCapacity(737280, 100, true), 739328u);
    EXPECT_EQ(SampleCapacity(8192, 51, true), 10240u);
    EXPECT_EQ(SampleCapacity(500, 100, true), 1024u);
    EXPECT_EQ(SampleCapacity(1848, 100, true), 2048u);   // exactly 2048: no rounding
    EXPECT_EQ(SampleCapacity(1849, 100, true), 4096u);
    EXPECT_EQ(SampleCapacity(16384, 100, false), 16584u);
}

TEST(CreateAnalyser, RefusesImpossibleSettings) {
    EXPECT_FALSE(CreateAnalyser(3, 32768, 100, 1000));
    EXPECT_FALSE(CreateAnalyser(16384, 0, 100, 1000));
    EXPECT_FALSE(CreateAnalyser(16384, 32768, 0, 1000));
    EXPECT_FALSE(CreateAnalyser(4000000000u, 32768, 100, 1000));
    EXPECT_FALSE(CreateAnalyser(16384, 32768, 4000000000u, 1000));
    auto smallest = CreateAnalyser(4, 8, 1, 1);
    ASSERT_TRUE(smallest);
    smallest->Analyse(true);  // stays inside its buffers
}

TEST(CreateAnalyser, StartsEmptyWithTablesSizedForTheSpectrum) {
    auto a = CreateAnalyser(16384, 32768, 100, 1000);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->capacity(), 18432u);
    EXPECT_EQ(a->volts().size(), 18432u);
    EXPECT_EQ(a->rawCodes().size(), 18432u);
    EXPECT_EQ(a->jeitaTable().binCount, 31u);
    EXPECT_EQ(a->svm, 0.0f);
    auto pst = CreateAnalyser(737280, 4096, 100, 1000);
    ASSERT_TRUE(pst);
    EXPECT_EQ(pst->spectrum().fftSize(), 524288u);
    EXPECT_EQ(pst->jeitaTable().binCount, 7681u);
}

TEST(Analyse, HundredHertzExample) {
    auto a = Filled(Sine(1.0, 0.5, 100));
    a->Analyse(false);
    EXPECT_FLOAT_EQ(a->fundamentalHz, 100.0f);
    EXPECT_EQ(a->fundamentalBin, 50.0f);
    EXPECT_NEAR(a->dcVolts(), 1.0, 1e-6);
    EXPECT_NEAR(a->acDcRatio, 0.5, 1e-6);
    EXPECT_NEAR(a->maxVolts, 1.5, 1e-5);
    EXPECT_NEAR(a->minVolts, 0.5, 1e-5);
    EXPECT_NEAR(a->percentFlicker, 0.5, 1e-5);
    EXPECT_NEAR(a->fmaRatio, 1.0, 1e-5);
    EXPECT_NEAR(a->contrast, 1.0, 1e-4);
    EXPECT_NEAR(a->contrastDb, 0.0, 1e-3);
    EXPECT_NEAR(a->rmsRatio, 0.5 / std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(a->rmsDb, 10 * std::log10(0.5 / std::sqrt(2.0)), 1e-3);
    EXPECT_NEAR(a->flickerIndex, 0.5 / kPi, 1e-4);
}

// A sine of modulation m over whole periods (128 Hz: 256 samples per period at 32768 Hz).
TEST(Analyse, SineFiguresFollowClosedForms) {
    for (double m : {0.05, 0.3, 0.9}) {
        auto a = Filled(Sine(2.0, 2.0 * m, 128));
        a->Analyse(false);
        EXPECT_NEAR(a->flickerIndex, m / kPi, 2e-5) << m;
        EXPECT_NEAR(a->percentFlicker, m, 2e-5) << m;
        EXPECT_NEAR(a->rmsRatio, m / std::sqrt(2.0), 2e-5) << m;
        EXPECT_NEAR(a->contrast, 2 * m, 5e-5) << m;
        EXPECT_NEAR(a->meanVolts, 2.0, 1e-5) << m;
    }
}

// Rectangular wave of duty d between lo and hi: flicker index = d(1-d)(hi-lo)/mean.
TEST(Analyse, RectangularWaveFlickerIndex) {
    for (double duty : {0.125, 0.25, 0.5, 0.75}) {
        const double lo = 0.4, hi = 2.0;
        auto a = Filled([&](double t) {
            const double phase = std::fmod(t * 128.0, 1.0);
            return phase < duty - 1e-9 ? hi : lo;
        });
        a->Analyse(false);
        const double mean = duty * hi + (1 - duty) * lo;
        const double index = duty * (1 - duty) * (hi - lo) / mean;
        // The time-domain sums run in single precision over 18432 samples and drift by a few 1e-4.
        EXPECT_NEAR(a->meanVolts, mean, 1e-3 * mean) << duty;
        EXPECT_NEAR(a->flickerIndex, index, 1e-3 * index) << duty;
        EXPECT_NEAR(a->percentFlicker, (hi - lo) / (hi + lo), 1e-6) << duty;
        EXPECT_FLOAT_EQ(a->fundamentalHz, 128.0f) << duty;
    }
}

// The window reaches over whole fundamental periods into the extra capacity: with 100 Hz at
// 32768 Hz, 56 periods = 18350 samples. Garbage after that must not reach the figures.
TEST(Analyse, WindowCoversWholePeriodsOfTheCapacity) {
    auto a = Filled(Sine(1.0, 0.5, 100));
    auto v = a->volts();
    for (std::size_t i = 18350; i < v.size(); ++i) v[i] = 100.0f;
    a->Analyse(false);
    EXPECT_NEAR(a->maxVolts, 1.5, 1e-5);
    v[18349] = 3.0f;
    a->Analyse(false);
    EXPECT_EQ(a->maxVolts, 3.0f);
}

// SVM of a sine of relative amplitude C on a bin frequency is C / T(f).
TEST(Analyse, SvmOfSingleSineIsRelativeAmplitudeOverThreshold) {
    struct Case {
        std::uint32_t rate;
        std::uint32_t n;
        double hz;
        double threshold;  // T(f), linearly interpolated between whole hertz
    };
    const auto t = [](double f) { return 1 / (1 + std::exp(-0.00518 * (f - 306.6))) + 20 * std::exp(-f / 10); };
    const Case cases[] = {
        {32768, 16384, 10, t(10)},
        {32768, 16384, 100, t(100)},
        {32768, 16384, 300, t(300)},
        {32768, 16384, 1000, t(1000)},
        {32768, 16384, 2000, t(2000)},
        {102400, 65536, 101.5625, t(101) + 0.5625 * (t(102) - t(101))},
    };
    for (const Case& c : cases) {
        const double relative = 0.2;
        auto a = Filled(Sine(1.5, 1.5 * relative, c.hz), c.n, c.rate);
        a->Analyse(false);
        EXPECT_NEAR(a->svm, relative / c.threshold, 1e-4 * relative / c.threshold) << c.hz << " Hz";
    }
    auto high = Filled(Sine(1.0, 0.5, 2500));
    high->Analyse(false);
    EXPECT_LT(high->svm, 1e-6f);  // only rounding noise below 2000 Hz
    EXPECT_NEAR(high->percentFlicker, 0.5, 1e-4);
}

TEST(Analyse, JeitaAndVesaOfWeightedComponents) {
    struct Case {
        double hz;
        double weight;
    };
    for (const Case c : {Case{10, 1.0}, Case{20, 1.0}, Case{30, 0.708}, Case{46, 0.501 - 0.6 * 0.25},
                         Case{60, 0.01}}) {
        auto a = Filled(Sine(1.0, 0.5, c.hz));
        a->Analyse(false);
        const double r = 0.5 * 0.70710678 * c.weight;
        EXPECT_NEAR(a->jeitaRatio, r, 1e-5 * r) << c.hz;
        EXPECT_NEAR(a->jeitaDb, 20 * std::log10(r), 1e-4) << c.hz;
        EXPECT_NEAR(a->vesaRatio, r * std::sqrt(2.0), 1e-5 * r) << c.hz;
        EXPECT_NEAR(a->vesaDb, 20 * std::log10(r) + 3.0103, 1e-4) << c.hz;
        const auto bin = static_cast<std::size_t>(c.hz / 2);
        EXPECT_NEAR(a->jeitaTable().dB[bin], 20 * std::log10(r), 1e-4) << c.hz;
        EXPECT_NEAR(a->jeitaTable().dBPlus[bin], 20 * std::log10(r) + 3.0103, 1e-4) << c.hz;
    }
    auto ten = Filled(Sine(1.0, 0.5, 10));
    ten->Analyse(false);
    EXPECT_NEAR(ten->jeitaDb, -9.03, 0.005);
    EXPECT_NEAR(ten->vesaDb, -6.02, 0.005);
    EXPECT_NEAR(ten->vesaRatio, 0.5, 1e-5);
}

// The figures that a block of zeros cannot produce (they need a mean or a bin-0 level).
std::vector<float> KeptFigures(const FlickerAnalyser& a) {
    return {a.contrast, a.contrastDb, a.rmsRatio, a.rmsDb, a.jeitaDb,
            a.jeitaRatio, a.vesaDb, a.vesaRatio, a.acDcRatio};
}

TEST(Analyse, ZerosKeepTheFiguresThatNeedAMean) {
    auto a = Filled(Sine(1.0, 0.5, 10));
    a->Analyse(false);
    const std::vector<float> before = KeptFigures(*a);
    for (float& v : a->volts()) v = 0.0f;
    a->Analyse(false);
    EXPECT_EQ(a->meanVolts, 0.0f);
    EXPECT_EQ(a->percentFlicker, 0.0f);
    EXPECT_EQ(a->fmaRatio, 0.0f);
    EXPECT_EQ(a->flickerIndex, 0.0f);
    EXPECT_EQ(a->svm, 0.0f);
    EXPECT_EQ(KeptFigures(*a), before);
}

TEST(Analyse, ConstantHasNoModulation) {
    auto a = Filled([](double) { return 1.25; });
    a->Analyse(false);
    EXPECT_EQ(a->percentFlicker, 0.0f);
    EXPECT_EQ(a->fmaRatio, 0.0f);
    EXPECT_EQ(a->contrast, 0.0f);
    EXPECT_EQ(a->contrastDb, 0.0f);
    EXPECT_EQ(a->rmsRatio, 0.0f);
    EXPECT_EQ(a->rmsDb, 0.0f);
    EXPECT_EQ(a->flickerIndex, 0.0f);
    EXPECT_EQ(a->svm, 0.0f);
    EXPECT_EQ(a->meanVolts, 1.25f);
    // No component anywhere: the JEITA figures sit at the floor level, not at 0 dB.
    EXPECT_EQ(a->jeitaRatio, 0.0f);
    EXPECT_EQ(a->jeitaDb, JeitaTable::kJeitaFloorDb);
}

// With the filter on, every filter output after the settling moves to the front of the block:
// the signal is filtered from end to end and shorter by the taps, and a steady level passes whole.
TEST(Analyse, FilterShiftsEveryFilteredSampleIntoPlace) {
    auto a = Filled([](double) { return 1.0; });
    ASSERT_TRUE(a->Analyse(true));
    EXPECT_TRUE(a->filterOn);
    EXPECT_EQ(a->signalCount(), 18432u - 100u);
    const auto v = a->volts();
    for (std::uint32_t i = 0; i < a->signalCount(); ++i) ASSERT_NEAR(v[i], 1.0f, 1e-6f) << i;
    EXPECT_NEAR(a->dcVolts(), 1.0, 1e-6);
    EXPECT_NEAR(a->meanVolts, 1.0, 1e-6);
    // A second pass filters the filtered signal once more, and leaves another settling behind.
    ASSERT_TRUE(a->Analyse(true));
    EXPECT_EQ(a->signalCount(), 18432u - 200u);
    a->SetFilledCount(a->capacity());
    EXPECT_EQ(a->signalCount(), 18432u);
}

// A light well inside the pass band gives the figures it gives unfiltered: no unfiltered sample
// reaches them, and the steady level is not scaled. Percent figures within 0.05 percentage points
// (the filter's pass band rises by up to 0.16 % towards its edge), levels within 0.05 %.
TEST(Analyse, FilterLeavesTheFiguresOfAnInBandLight) {
    struct Case {
        double hz, modulation;
        std::uint32_t count, rate;
        double cutoff;
    };
    for (const Case c : {Case{100, 0.25, 16384, 32768, 1000}, Case{120, 0.1, 16384, 32768, 1000},
                         Case{100, 0.5, 65536, 102400, 5000}, Case{300, 0.25, 8192, 16384, 2000}}) {
        SCOPED_TRACE(c.hz);
        const auto light = Sine(1.2, 1.2 * c.modulation, c.hz);
        auto raw = Filled(light, c.count, c.rate);
        auto filtered = CreateAnalyser(c.count, c.rate, 100, c.cutoff);
        std::copy(raw->volts().begin(), raw->volts().end(), filtered->volts().begin());
        raw->Analyse(false);
        ASSERT_TRUE(filtered->Analyse(true));
        EXPECT_NEAR(filtered->percentFlicker, raw->percentFlicker, 0.0005);
        EXPECT_NEAR(filtered->flickerIndex, raw->flickerIndex, 0.0005);
        EXPECT_NEAR(filtered->dcVolts(), raw->dcVolts(), 0.0005 * 1.2);
        EXPECT_NEAR(filtered->meanVolts, raw->meanVolts, 0.0005 * 1.2);
        EXPECT_EQ(filtered->fundamentalHz, raw->fundamentalHz);
    }
}

TEST(Analyse, AFilterThatIsNoLowPassIsRefused) {
    for (const double cutoff : {0.0, -1000.0, 16384.0, 99999.0}) {
        auto a = CreateAnalyser(16384, 32768, 100, cutoff);
        ASSERT_TRUE(a) << cutoff;
        std::fill(a->volts().begin(), a->volts().end(), 1.0f);
        EXPECT_FALSE(a->Analyse(true)) << cutoff;
        EXPECT_EQ(a->volts()[0], 1.0f);
        EXPECT_EQ(a->meanVolts, 0.0f);
        EXPECT_TRUE(a->Analyse(false)) << cutoff;
        EXPECT_EQ(a->meanVolts, 1.0f);
    }
}

// A block filled only in part (a data file that ends early) is analysed over what it holds: the
// zeros behind it are no light.
TEST(Analyse, TheWindowNeverReachesPastTheSignal) {
    auto a = Filled(Sine(1.0, 0.5, 100));
    const std::uint32_t rows = 17000;  // 51 whole periods (16711 samples) fit in it
    std::fill(a->volts().begin() + rows, a->volts().end(), 0.0f);
    a->SetFilledCount(rows);
    EXPECT_EQ(a->filledCount(), rows);
    a->Analyse(false);
    EXPECT_NEAR(a->minVolts, 0.5, 1e-4);
    EXPECT_NEAR(a->percentFlicker, 0.5, 1e-4);
    a->SetFilledCount(1u << 30);  // at most the capacity
    EXPECT_EQ(a->signalCount(), a->capacity());
}

// A sample that is not finite leaves a spectrum that is not a number: the analysis still reads
// nothing outside its buffers (the address sanitizer watches), and no bin below 0 is named.
TEST(Analyse, ASampleThatIsNotFiniteNamesNoBinBelowZero) {
    for (const float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        auto a = Filled(Sine(1.0, 0.5, 100));
        a->volts()[7] = bad;
        EXPECT_TRUE(a->Analyse(false));
        EXPECT_GE(a->fundamentalBin, 0.0f);
        EXPECT_FALSE(std::isfinite(a->dcVolts()));
    }
}

}  // namespace
}  // namespace quavix
