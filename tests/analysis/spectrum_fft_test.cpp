#include "analysis/spectrum_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace quavix {
namespace {

// Single-sided amplitudes of the first m samples by the textbook DFT, in double precision.
std::vector<double> DirectDftAmplitudes(const std::vector<float>& x, std::size_t m) {
    std::vector<double> amp(m / 2);
    for (std::size_t k = 0; k < m / 2; ++k) {
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < m; ++n)
            sum += static_cast<double>(x[n]) * std::polar(1.0, -2.0 * std::numbers::pi * k * n / m);
        amp[k] = std::abs(sum) * (k == 0 ? 1.0 : 2.0) / m;
    }
    return amp;
}

class FftAgainstDft : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FftAgainstDft, AmplitudesMatchDirectTransformOfFirstPowerOfTwoSamples) {
    const std::uint32_t n = GetParam();
    auto fft = CreateFft(n);
    ASSERT_TRUE(fft);
    const std::uint32_t m = fft->fftSize();
    ASSERT_EQ(m, std::uint32_t{1} << static_cast<int>(std::floor(std::log2(n))));

    std::mt19937 rng(n);
    std::uniform_real_distribution<float> level(0.0f, 2.0f);
    std::vector<float> x(n);
    for (float& v : x) v = level(rng);

    ASSERT_EQ(fft->RunFft(x), m / 2);
    const auto expected = DirectDftAmplitudes(x, m);
    for (std::uint32_t k = 0; k < m / 2; ++k) EXPECT_NEAR(fft->amplitude()[k], expected[k], 2e-6) << "bin " << k;
    for (std::uint32_t k = m / 2; k < m; ++k) EXPECT_EQ(fft->amplitude()[k], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FftAgainstDft, ::testing::Values(4u, 8u, 64u, 1000u, 4096u));

TEST(SpectrumFft, RateSetsBinWidthAndFrequencyAxis) {
    auto fft = CreateFft(1000);  // M = 512
    ASSERT_TRUE(fft);
    fft->SetFftRate(1024);
    EXPECT_EQ(fft->fftSize(), 512u);
    EXPECT_EQ(fft->stageCount(), 9u);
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
