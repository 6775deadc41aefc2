#include "analysis/spectrum_fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <latch>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace quavix {
namespace {

// Single-sided amplitude of bin k of the first m samples by the textbook DFT, in double precision.
class DirectDft {
public:
    DirectDft(const std::vector<float>& x, std::size_t m) : x_(x), turn_(m) {
        for (std::size_t j = 0; j < m; ++j) turn_[j] = std::polar(1.0, -2.0 * std::numbers::pi * j / m);
    }
    double Amplitude(std::size_t k) const {
        const std::size_t m = turn_.size();
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < m; ++n) sum += static_cast<double>(x_[n]) * turn_[k * n % m];
        return std::abs(sum) * (k == 0 ? 1.0 : 2.0) / m;
    }

private:
    const std::vector<float>& x_;
    std::vector<std::complex<double>> turn_;
};

// Noise of uniform level, and a lamp: a large mean, 100 Hz ripple and a little noise, whose
// spectrum is mostly bins a million times weaker than the mean.
enum class Signal { kNoise, kLamp };

struct DftCase {
    std::uint32_t n;
    Signal signal;
    std::uint32_t checkedBins;  // 0: all M/2; else this many spread over the spectrum
};

class FftAgainstDft : public ::testing::TestWithParam<DftCase> {};

// Single-precision rounding grows with the log2 M passes of any fast transform and is shared out
// over the bins, so its error in a bin is bounded by a fraction of the largest amplitude, not of
// the bin's own: a bin a million times weaker than the mean is only known to a few per cent.
TEST_P(FftAgainstDft, AmplitudesMatchDirectTransformOfFirstPowerOfTwoSamples) {
    const DftCase c = GetParam();
    auto fft = CreateFft(c.n);
    ASSERT_TRUE(fft);
    const std::uint32_t m = fft->fftSize();
    ASSERT_EQ(m, std::uint32_t{1} << static_cast<int>(std::floor(std::log2(c.n))));

    std::mt19937 rng(c.n);
    std::uniform_real_distribution<float> level(0.0f, 2.0f);
    std::normal_distribution<float> noise(0.0f, 0.002f);
    std::vector<float> x(c.n);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = c.signal == Signal::kNoise
                   ? level(rng)
                   : static_cast<float>(1.2 + 0.3 * std::sin(2.0 * std::numbers::pi * 100.0 * i / 32768.0)) +
                         noise(rng);

    ASSERT_EQ(fft->RunFft(x), m / 2);
    const DirectDft dft(x, m);
    // The mean, the ripple (on bin 100 Hz × M / 32768 Hz) and a random bin of every step.
    const std::uint32_t step = c.checkedBins == 0 ? 1 : m / 2 / c.checkedBins;
    std::vector<std::uint32_t> bins{0};
    if (c.signal == Signal::kLamp) bins.push_back(100 * m / 32768);
    for (std::uint32_t start = step; start + step <= m / 2; start += step) bins.push_back(start + rng() % step);
    std::vector<double> expected;
    for (std::uint32_t k : bins) expected.push_back(dft.Amplitude(k));
    const double largest = *std::max_element(expected.begin(), expected.end());
    const double tolerance = std::numeric_limits<float>::epsilon() * std::log2(m) * largest;
    for (std::size_t i = 0; i < bins.size(); ++i)
        EXPECT_NEAR(fft->amplitude()[bins[i]], expected[i], tolerance) << "bin " << bins[i];
    for (std::uint32_t k = m / 2; k < m; ++k) ASSERT_EQ(fft->amplitude()[k], 0.0f) << k;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FftAgainstDft,
                         ::testing::Values(DftCase{4, Signal::kNoise, 0}, DftCase{8, Signal::kNoise, 0},
                                           DftCase{64, Signal::kNoise, 0}, DftCase{1000, Signal::kNoise, 0},
                                           DftCase{4096, Signal::kNoise, 0}, DftCase{16384, Signal::kLamp, 0},
                                           DftCase{70000, Signal::kLamp, 400},
                                           DftCase{524288, Signal::kNoise, 200},
                                           DftCase{524288, Signal::kLamp, 200}),
                         [](const ::testing::TestParamInfo<DftCase>& info) {
                             return (info.param.signal == Signal::kNoise ? "Noise" : "Lamp") +
                                    std::to_string(info.param.n);
                         });

TEST(SpectrumFft, RateSetsBinWidthAndFrequencyAxis) {
    auto fft = CreateFft(1000);  // M = 512
    ASSERT_TRUE(fft);
    fft->SetFftRate(1024);
    EXPECT_EQ(fft->fftSize(), 512u);
    EXPECT_FLOAT_EQ(fft->binWidth(), 2.0f);
    EXPECT_FLOAT_EQ(fft->frequencyAxis()[0], 0.0f);
    EXPECT_FLOAT_EQ(fft->frequencyAxis()[511], 1022.0f);
}

TEST(SpectrumFft, ConstantSignalHasOnlyBinZeroAndFundamentalFallsOnLastCandidate) {
    auto fft = CreateFft(256);
    ASSERT_TRUE(fft);
    fft->SetFftRate(256);
    const std::vector<float> x(256, 2.0f);
    fft->RunFft(x);
    EXPECT_EQ(fft->amplitude()[0], 2.0f);
    for (std::uint32_t k = 1; k < 128; ++k) ASSERT_EQ(fft->amplitude()[k], 0.0f) << k;
    const Fundamental f = fft->FindFundamental();
    EXPECT_EQ(f.bin, 127);
    EXPECT_FLOAT_EQ(f.frequencyHz, 127.0f);
}

class HundredHertz : public ::testing::Test {
protected:
    void SetUp() override {
        fft = CreateFft(16384);
        fft->SetFftRate(32768);
        std::vector<float> x(16384);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float>(1.0 + 0.5 * std::sin(2.0 * std::numbers::pi * 100.0 * i / 32768.0));
        fft->RunFft(x);
    }
    std::unique_ptr<SpectrumFft> fft;
};

TEST_F(HundredHertz, MeanAndSineAmplitudeOnTheirBins) {
    EXPECT_NEAR(fft->amplitude()[0], 1.0f, 1e-6);
    EXPECT_NEAR(fft->amplitude()[50], 0.5f, 1e-6);
    const Fundamental f = fft->FindFundamental();
    EXPECT_EQ(f.bin, 50);
    EXPECT_FLOAT_EQ(f.frequencyHz, 100.0f);
}

TEST_F(HundredHertz, PeaksRankMeanAboveSineAboveRoundingNoise) {
    std::vector<int> peaks(10);
    fft->FindPeaks(peaks);
    EXPECT_EQ(peaks[9], 0);
    EXPECT_EQ(peaks[8], 50);
    for (int i = 0; i < 8; ++i) {
        ASSERT_GE(peaks[i], 0);
        EXPECT_LT(fft->amplitude()[peaks[i]], 1e-5f);
        EXPECT_LE(fft->amplitude()[peaks[i]], fft->amplitude()[peaks[i + 1]]);
    }
}

std::vector<int> PeaksOf(const std::vector<float>& x, std::size_t n) {
    auto fft = CreateFft(static_cast<std::uint32_t>(x.size()));
    fft->RunFft(x);
    std::vector<int> list(n);
    fft->FindPeaks(list);
    return list;
}

TEST(SpectrumFft, PeaksRankedWeakestFirst) {
    std::vector<float> x(16);
    for (int n = 0; n < 16; ++n)
        x[n] = static_cast<float>(1.0 + 0.5 * std::cos(2 * std::numbers::pi * 2 * n / 16) +
                                  0.25 * std::cos(2 * std::numbers::pi * 5 * n / 16));
    EXPECT_EQ(PeaksOf(x, 3), (std::vector<int>{5, 2, 0}));
}

// A constant block has exactly equal (zero) amplitudes in every bin above 0, which shows the tie
// rules: a later bin ranks above an earlier equal one, a bin equal to the weakest entry of a full
// list stays out, and with more slots than bins the empty slots are the lowest.
TEST(SpectrumFft, PeaksTiesAndEmptySlots) {
    const std::vector<float> x(16, 2.0f);
    EXPECT_EQ(PeaksOf(x, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(PeaksOf(x, 12), (std::vector<int>{-1, -1, -1, -1, 1, 2, 3, 4, 5, 6, 7, 0}));
}

// Analysers are made and dropped on capture workers, the PstLM worker and the window's thread,
// while others transform: the transform's planner is shared by them all. Each thread here plans
// lengths the others plan too, so without serialised planning they race on the same plans.
TEST(SpectrumFft, CreatedUsedAndDestroyedOnSeveralThreadsAtOnce) {
    constexpr int kThreads = 4;
    std::latch start(kThreads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < 40; ++round) {
                const std::uint32_t m = 64u << ((t + round) % 9);
                std::vector<float> x(m);  // a mean of 1 and 0.5 on bin 3
                for (std::uint32_t i = 0; i < m; ++i)
                    x[i] = static_cast<float>(1.0 + 0.5 * std::cos(2.0 * std::numbers::pi * 3.0 * i / m));
                auto fft = CreateFft(m);
                if (!fft || fft->RunFft(x) != m / 2 || std::fabs(fft->amplitude()[0] - 1.0f) > 1e-6f ||
                    std::fabs(fft->amplitude()[3] - 0.5f) > 1e-6f || fft->FindFundamental().bin != 3)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(SpectrumFft, RefusesTooFewSamplesAndShortSignals) {
    EXPECT_FALSE(CreateFft(0));
    EXPECT_FALSE(CreateFft(3));
    auto fft = CreateFft(64);
    ASSERT_TRUE(fft);
    const std::vector<float> shortSignal(63, 1.0f);
    EXPECT_EQ(fft->RunFft(shortSignal), 0u);
    EXPECT_EQ(fft->amplitude()[0], 0.0f);
}

}  // namespace
}  // namespace quavix
