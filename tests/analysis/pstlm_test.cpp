#include "analysis/pstlm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace quavix {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<float> Light(std::uint32_t fs, double seconds, double mean, const std::vector<std::pair<double, double>>& sines,
                         double noise = 0.0) {
    std::mt19937 rng(11);
    std::normal_distribution<double> n(0.0, noise);
    std::vector<float> x(static_cast<std::size_t>(seconds * fs));
    for (std::size_t i = 0; i < x.size(); ++i) {
        double v = mean;
        for (auto [hz, amplitude] : sines) v += amplitude * std::sin(2 * kPi * hz * i / fs);
        x[i] = static_cast<float>(v + (noise > 0 ? n(rng) : 0.0));
    }
    return x;
}

// The filters of the chain, stage by stage: the low-pass and the weighting as one filter each or as
// a cascade of sections.
struct ChainFilters {
    IirCoefficients highPass;
    std::vector<IirCoefficients> lowPass;
    std::vector<IirCoefficients> weighting;
    IirCoefficients smoothing;
};

template <std::size_t Order>
IirCoefficients Coefficients(const IirSection<Order>& s) {
    return {{s.b.begin(), s.b.end()}, {s.a.begin(), s.a.end()}};
}

ChainFilters Cascade(const PstSections& s) {
    return {Coefficients(s.highPass),
            {Coefficients(s.lowPass[0]), Coefficients(s.lowPass[1]), Coefficients(s.lowPass[2])},
            {Coefficients(s.weighting[0]), Coefficients(s.weighting[1])},
            Coefficients(s.smoothing)};
}

// What the chain runs at fs: the binding set at 4096 Hz, the designed sections elsewhere.
ChainFilters FiltersAt(std::uint32_t fs) {
    if (fs != kPstRate) return Cascade(DesignPstSections(fs));
    const PstFilters& f = BindingPstFilters();
    return {f.highPass, {f.lowPass}, {f.weighting}, f.smoothing};
}

// The computation as written, stage by stage over whole arrays: extended-precision sums, every
// filter a separate pass, and the classes counted against the boundaries of a sorted copy.
double StraightforwardPst(const std::vector<float>& x, std::uint32_t fs, const ChainFilters& f) {
    const std::size_t n = x.size();
    long double sum = 0;
    for (float v : x) sum += v;
    const double mean = static_cast<double>(sum / n);
    std::vector<double> u(n);
    for (std::size_t i = 0; i < n; ++i) u[i] = x[i] / mean - 1.0;
    const auto filter = [](const IirCoefficients& c, const std::vector<double>& in) {
        std::vector<double> out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            long double acc = 0;
            for (std::size_t j = 0; j < c.b.size() && j <= i; ++j) acc += static_cast<long double>(c.b[j]) * in[i - j];
            for (std::size_t j = 1; j < c.a.size() && j <= i; ++j) acc -= static_cast<long double>(c.a[j]) * out[i - j];
            out[i] = static_cast<double>(acc);
        }
        return out;
    };
    std::vector<double> v = filter(f.highPass, u);
    const std::size_t r = static_cast<std::size_t>(0.1 * fs + 0.5);
    for (std::size_t i = 0; i < r; ++i) v[i] *= static_cast<double>(i) / (r - 1);
    std::vector<double> z = v;
    for (const IirCoefficients& c : f.lowPass) z = filter(c, z);
    for (const IirCoefficients& c : f.weighting) z = filter(c, z);
    for (double& q : z) q *= q;
    const std::vector<double> s = filter(f.smoothing, z);
    std::vector<double> pinst(s.begin() + 20 * fs, s.end());
    for (double& p : pinst) p *= kPstScale;

    std::vector<double> sorted = pinst;
    std::sort(sorted.begin(), sorted.end());
    const double lo = sorted.front(), hi = sorted.back(), d = (hi - lo) / 10000;
    std::vector<float> e(10000), c(10000);
    for (int j = 0; j < 10000; ++j) {
        const double upper = j == 9999 ? hi : lo + (j + 1) * d;
        const auto below = j == 9999 ? sorted.size()
                                     : static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), upper) -
                                                                sorted.begin());
        e[j] = static_cast<float>((1.0 - static_cast<double>(below) / sorted.size()) * 100);
        c[j] = static_cast<float>(lo + j * d + d / 2);
    }
    const auto p = [&](double x) {
        int best = 0;
        for (int j = 1; j < 10000; ++j)
            if (std::fabs(e[j] - x) < std::fabs(e[best] - x)) best = j;
        return static_cast<double>(c[best]);
    };
    return std::sqrt(0.0314 * p(0.1) + 0.0525 * (p(0.7) + p(1) + p(1.5)) / 3 + 0.0657 * (p(2.2) + p(3) + p(4)) / 3 +
                     0.28 * (p(6) + p(8) + p(10) + p(13) + p(17)) / 5 + 0.08 * (p(30) + p(50) + p(80)) / 3);
}

TEST(PstLM, SineAt8_8HzWithModulationOf0_63PercentIsAbout0_712) {
    const double mean = 1.5;
    const auto x = Light(4096, 180, mean, {{8.8, 0.5 * 0.0063 * mean}});
    const auto pst = ComputePstLM(std::span(x).first(737280), 4096);
    ASSERT_TRUE(pst);
    EXPECT_NEAR(*pst, 0.712, 0.004);
}

// The same light must read the same at every rate served: those the sampler offers from 2000 Hz on,
// and the lowest and highest served. The chain designed for a rate must hold its precision when
// its corners are tiny against the rate. The records are as short as the computation takes (one
// second past the settling time); at 4096 Hz that reads 0.71157, against 0.71163 for the full 180 s.
TEST(PstLM, SameLightGivesTheSameValueAtEveryRate) {
    const double mean = 1.5;
    const auto at4096 = ComputePstLM(Light(4096, 21, mean, {{8.8, 0.5 * 0.0063 * mean}}), 4096);
    ASSERT_TRUE(at4096);
    EXPECT_NEAR(*at4096, 0.7116, 0.0005);
    for (std::uint32_t fs : {kMinPstRate, 2048u, 8192u, 10240u, 16384u, 20480u, 32768u, 40960u, 65536u, 81920u, 102400u,
                             kMaxPstRate}) {
        const auto pst = ComputePstLM(Light(fs, 21, mean, {{8.8, 0.5 * 0.0063 * mean}}), fs);
        ASSERT_TRUE(pst) << fs;
        EXPECT_NEAR(*pst, *at4096, 0.005 * *at4096) << fs;
    }
}

TEST(PstLM, SteadyLightIsZero) {
    const auto x = Light(4096, 30, 2.0, {});
    EXPECT_EQ(ComputePstLM(x, 4096), 0.0);
}

TEST(PstLM, EqualInstantaneousValuesGiveSqrtOf0_5096TimesTheValue) {
    const std::vector<double> pinst(1000, 2.5);
    EXPECT_DOUBLE_EQ(*PstFromInstantaneous(pinst), std::sqrt(0.5096 * 2.5));
}

TEST(PstLM, RefusesWhatCannotBeClassified) {
    EXPECT_FALSE(ComputePstLM(Light(1024, 30, 1.0, {{8.8, 0.01}}), 1024));
    // Just long enough at the highest rate served and one hertz above it.
    const std::vector<float> steady(kPstSettlingSeconds * (kMaxPstRate + 1) + 1, 1.0f);
    EXPECT_EQ(ComputePstLM(std::span(steady).first(steady.size() - 20), kMaxPstRate), 0.0);
    EXPECT_FALSE(ComputePstLM(steady, kMaxPstRate + 1));
    EXPECT_FALSE(ComputePstLM(Light(4096, 30, 0.0, {{8.8, 0.01}}), 4096));
    EXPECT_FALSE(ComputePstLM(Light(4096, 30, -1.0, {{8.8, 0.01}}), 4096));
    EXPECT_FALSE(ComputePstLM(Light(4096, 20, 1.0, {{8.8, 0.01}}), 4096));  // only settling
    EXPECT_TRUE(ComputePstLM(Light(4096, 20.01, 1.0, {{8.8, 0.01}}), 4096));
    EXPECT_FALSE(ComputePstLM({}, 4096));
    EXPECT_FALSE(PstFromInstantaneous({}));
}

// An infinite sample (from a data file with an absurd number, say) must not come out as NaN.
TEST(PstLM, RefusesASignalWhoseSensationIsNotFinite) {
    auto x = Light(4096, 21, 1.0, {{8.8, 0.01}});
    x[30000] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(ComputePstLM(x, 4096));
}

// The one-pass chain must give what the stage-by-stage computation gives, at the binding rate and
// at rates whose filters are designed.
TEST(PstLM, EqualsTheStraightforwardComputation) {
    for (std::uint32_t fs : {4096u, 2000u, 8192u}) {
        const auto x = Light(fs, 60, 1.2, {{8.8, 0.004}, {3.1, 0.01}, {23.0, 0.02}}, 0.001);
        const double expected = StraightforwardPst(x, fs, FiltersAt(fs));
        const auto pst = ComputePstLM(x, fs);
        ASSERT_TRUE(pst) << fs;
        EXPECT_NEAR(*pst, expected, 1e-6 * expected) << fs;
    }
}

// The sections designed for 4096 Hz, multiplied out, must give the binding set.
TEST(PstFilters, SectionsDesignedAt4096HzReproduceTheBindingSet) {
    const auto multiply = [](const std::vector<IirCoefficients>& sections) {
        IirCoefficients product{{1.0}, {1.0}};
        const auto times = [](const std::vector<double>& p, const std::vector<double>& q) {
            std::vector<double> r(p.size() + q.size() - 1, 0.0);
            for (std::size_t i = 0; i < p.size(); ++i)
                for (std::size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
            return r;
        };
        for (const IirCoefficients& s : sections) product = {times(product.b, s.b), times(product.a, s.a)};
        return product;
    };
    const ChainFilters designed = Cascade(DesignPstSections(4096));
    const PstFilters& binding = BindingPstFilters();
    const auto compare = [](const IirCoefficients& d, const IirCoefficients& b, double tolerance, const char* name) {
        ASSERT_EQ(d.b.size(), b.b.size()) << name;
        ASSERT_EQ(d.a.size(), b.a.size()) << name;
        for (std::size_t i = 0; i < b.b.size(); ++i) EXPECT_NEAR(d.b[i], b.b[i], tolerance * std::fabs(b.b[i])) << name << " b" << i;
        for (std::size_t i = 0; i < b.a.size(); ++i) EXPECT_NEAR(d.a[i], b.a[i], tolerance * std::fabs(b.a[i])) << name << " a" << i;
    };
    compare(designed.highPass, binding.highPass, 1e-9, "high-pass");
    compare(multiply(designed.lowPass), binding.lowPass, 1e-6, "low-pass");  // its gain agrees to 4e-7
    compare(multiply(designed.weighting), binding.weighting, 1e-6, "weighting");
    compare(designed.smoothing, binding.smoothing, 1e-9, "smoothing");
}

}  // namespace
}  // namespace quavix
