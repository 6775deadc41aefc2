#include "analysis/fir_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace quavix {
namespace {

std::unique_ptr<FirFilter> Designed(std::uint32_t taps, double cutoffHz, double rate) {
    auto fir = CreateFir(taps);
    fir->cutoffHz = cutoffHz;
    fir->sampleRate = rate;
    fir->DesignFir();
    return fir;
}

// The design written out once more, term by term: windowed ideal low-pass, Hann without end points.
double ExpectedCoefficient(std::uint32_t taps, double omegaC, std::uint32_t j) {
    const double x = j - (taps - 1) / 2.0;
    const double u = omegaC * x * std::numbers::pi;
    const double ideal = omegaC * (std::abs(u) < 1e-5 ? 1.0 : std::sin(u) / u);
    const std::uint32_t mirror = std::min(j, taps - 1 - j);
    const double w = (taps % 2 == 1 && j == (taps - 1) / 2)
                         ? 1.0
                         : 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (mirror + 1) / (taps + 1));
    return ideal * w;
}

struct DesignCase {
    std::uint32_t taps;
    double cutoffHz;
    double rate;
    double omegaC;
    double windowedGain;
    friend void PrintTo(const DesignCase& c, std::ostream* os) {
        *os << c.taps << " taps, " << c.cutoffHz << " Hz at " << c.rate << " Hz";
    }
};

class FirDesign : public ::testing::TestWithParam<DesignCase> {};

// The windowed sinc alone passes a steady level at `windowedGain`; the designed filter is scaled
// to pass it whole.
TEST_P(FirDesign, CoefficientsFollowWindowedSincScaledToUnitGain) {
    const DesignCase c = GetParam();
    auto fir = Designed(c.taps, c.cutoffHz, c.rate);
    EXPECT_TRUE(fir->designed());
    EXPECT_DOUBLE_EQ(fir->omegaC(), c.omegaC);
    double windowed = 0.0;
    for (std::uint32_t j = 0; j < c.taps; ++j) windowed += ExpectedCoefficient(c.taps, c.omegaC, j);
    EXPECT_NEAR(windowed, c.windowedGain, 5e-4);
    double sum = 0.0;
    for (std::uint32_t j = 0; j < c.taps; ++j) {
        EXPECT_NEAR(fir->coefficients()[j], ExpectedCoefficient(c.taps, c.omegaC, j) / windowed, 1e-15) << j;
        EXPECT_DOUBLE_EQ(fir->coefficients()[j], fir->coefficients()[c.taps - 1 - j]) << "symmetry at " << j;
        sum += fir->coefficients()[j];
    }
    EXPECT_NEAR(sum, 1.0, 1e-14);
    EXPECT_NEAR(fir->GainAt(0.0), 1.0, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirDesign,
                         ::testing::Values(DesignCase{100, 1000, 32768, 0.06103515625, 0.9964},
                                           DesignCase{51, 10000, 81920, 0.244140625, 1.0002},
                                           DesignCase{100, 1000, 102400, 1000.0 / 51200.0, 0.808}),
                         [](const auto& info) {
                             return std::to_string(info.param.taps) + "taps_" +
                                    std::to_string(static_cast<int>(info.param.cutoffHz)) + "Hz_at_" +
                                    std::to_string(static_cast<int>(info.param.rate));
                         });

// No low-pass has its edge at or below 0 Hz or at or above the Nyquist frequency: such a design
// is refused and filters nothing through.
TEST(FirFilter, ACutoffOutsideTheBandIsNoFilter) {
    for (const double cutoff : {0.0, -1000.0, 16384.0, 99999.0}) {
        auto fir = CreateFir(100);
        fir->cutoffHz = cutoff;
        fir->sampleRate = 32768;
        EXPECT_FALSE(fir->DesignFir()) << cutoff;
        EXPECT_FALSE(fir->designed()) << cutoff;
        for (double h : fir->coefficients()) EXPECT_EQ(h, 0.0) << cutoff;
    }
    EXPECT_TRUE(Designed(100, 16383, 32768)->designed());
}

// The magnitude response against a direct evaluation of the transfer function at e^{jw}: passband
// near 1 well below the cut-off, about half at it, deep attenuation an octave above.
TEST(FirFilter, GainAtFollowsTheTransferFunction) {
    auto fir = Designed(100, 1000, 32768);
    const auto h = fir->coefficients();
    for (const double hz : {0.0, 100.0, 500.0, 1000.0, 2000.0, 8000.0}) {
        std::complex<double> sum = 0.0;
        for (std::size_t k = 0; k < h.size(); ++k)
            sum += h[k] * std::polar(1.0, -2.0 * std::numbers::pi * hz / 32768 * static_cast<double>(k));
        EXPECT_NEAR(fir->GainAt(hz), std::abs(sum), 1e-12) << hz;
    }
    EXPECT_NEAR(fir->GainAt(100.0), 1.0, 2e-3);  // the passband ripple of a 100-tap Hann window here
    EXPECT_NEAR(fir->GainAt(1000.0), 0.5, 0.05);
    EXPECT_LT(fir->GainAt(4000.0), 1e-2);
}

TEST(FirFilter, ImpulseReproducesCoefficientsThenZeros) {
    auto fir = Designed(100, 1000, 32768);
    std::vector<float> in(250, 0.0f), out(250);
    in[0] = 1.0f;
    fir->ApplyFir(in, out);
    for (std::uint32_t i = 0; i < 100; ++i) EXPECT_EQ(out[i], static_cast<float>(fir->coefficients()[i])) << i;
    for (std::uint32_t i = 100; i < 250; ++i) EXPECT_EQ(out[i], 0.0f) << i;
}

TEST(FirFilter, ConstantGivesPartialSumsThenCoefficientSumAndEveryCallStartsEmpty) {
    auto fir = Designed(100, 1000, 102400);
    std::vector<float> in(400, 1.0f), out(400);
    for (int call = 0; call < 2; ++call) {
        fir->ApplyFir(in, out);
        double partial = 0.0;
        for (std::uint32_t i = 0; i < 400; ++i) {
            if (i < 100) partial += fir->coefficients()[i];
            ASSERT_FLOAT_EQ(out[i], static_cast<float>(partial)) << "call " << call << " output " << i;
        }
        EXPECT_NEAR(out[399], 1.0, 1e-6);
    }
}

// The convolution must give exactly what the one-output-at-a-time loop gives, whatever the
// lengths, including blocks shorter than the filter and lengths that are not multiples of the
// internal stretch.
TEST(FirFilter, OutputsIdenticalToStraightforwardLoop) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> level(-1.0f, 4.0f);
    for (std::uint32_t taps : {1u, 2u, 51u, 100u, 101u}) {
        auto fir = Designed(taps, 1234, 32768);
        for (std::size_t count : {std::size_t{1}, std::size_t{37}, std::size_t{2048}, std::size_t{5000}}) {
            std::vector<float> in(count), out(count);
            for (float& v : in) v = level(rng);
            fir->ApplyFir(in, out);
            const auto h = fir->coefficients();
            for (std::size_t i = 0; i < count; ++i) {
                double acc = 0.0;
                for (std::uint32_t k = 0; k < taps; ++k) acc += h[k] * (i >= k ? static_cast<double>(in[i - k]) : 0.0);
                ASSERT_EQ(out[i], static_cast<float>(acc)) << "taps " << taps << " count " << count << " i " << i;
            }
        }
    }
}

TEST(FirFilter, RefusesZeroAndAbsurdTapCounts) {
    EXPECT_FALSE(CreateFir(0));
    EXPECT_FALSE(CreateFir(1u << 30));
}

}  // namespace
}  // namespace quavix
