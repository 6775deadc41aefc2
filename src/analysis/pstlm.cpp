/// @brief Short-term flicker severity PstLM of a light signal, by the flickermeter's filter chain.
#include "analysis/pstlm.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <new>
#include <numbers>

namespace quavix {

namespace {

constexpr int kClasses = 10000;
constexpr std::size_t kPstBlock = 2048;

// Polynomials in z^-1 (or in s), lowest power first.
using Polynomial = std::vector<double>;

Polynomial Multiply(const Polynomial& p, const Polynomial& q) {
    Polynomial r(p.size() + q.size() - 1, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
    return r;
}

Polynomial Power(const Polynomial& p, std::size_t n) {
    Polynomial r = {1.0};
    for (std::size_t i = 0; i < n; ++i) r = Multiply(r, p);
    return r;
}

// The bilinear transform s = k (1 - z^-1) / (1 + z^-1) of H(s) = num(s) / den(s), both given
// lowest power first and of the same length; the result is normalised to a[0] = 1.
IirCoefficients Bilinear(const Polynomial& num, const Polynomial& den, double k) {
    const std::size_t order = den.size() - 1;
    Polynomial b(order + 1, 0.0), a(order + 1, 0.0);
    for (std::size_t m = 0; m <= order; ++m) {
        // s^m becomes k^m (1 - z^-1)^m (1 + z^-1)^(order - m) once both sides are multiplied by (1 + z^-1)^order.
        const Polynomial term = Multiply(Power({1.0, -1.0}, m), Power({1.0, 1.0}, order - m));
        const double scale = std::pow(k, static_cast<double>(m));
        for (std::size_t i = 0; i <= order; ++i) {
            b[i] += num[m] * scale * term[i];
            a[i] += den[m] * scale * term[i];
        }
    }
    const double a0 = a[0];
    for (double& v : b) v /= a0;
    for (double& v : a) v /= a0;
    return {b, a};
}

// Analogue frequency (rad/s) that the bilinear transform at fs maps onto fc.
double Prewarped(double fc, double fs) { return 2.0 * fs * std::tan(std::numbers::pi * fc / fs); }

// One IIR filter of Taps coefficients a side, split into its two halves: the feed-forward sums,
// which for a whole block are independent of each other and run as vector loops, and the
// recursion, one sample at a time, with the term of the newest output subtracted last so that each
// output waits on the previous one for a single multiply and subtraction.
template <std::size_t Taps>
class SplitIir {
public:
    explicit SplitIir(const IirCoefficients& c) {
        std::copy_n(c.b.begin(), Taps, b_.begin());
        std::copy_n(c.a.begin(), Taps, a_.begin());
    }

    /// Feed-forward sums of a block of kPstBlock inputs into `sums`, continuing from the last block.
    void FeedForward(const double* block, double* __restrict__ sums) {
        std::copy_n(block, kPstBlock, inputs_.begin() + Taps - 1);
        const double* in = inputs_.data();
        for (std::size_t i = 0; i < kPstBlock; ++i) sums[i] = b_[0] * in[Taps - 1 + i];
        for (std::size_t j = 1; j < Taps; ++j) {
            const double bj = b_[j];
            const double* __restrict__ x = in + Taps - 1 - j;
            for (std::size_t i = 0; i < kPstBlock; ++i) sums[i] += bj * x[i];
        }
        std::copy_n(inputs_.begin() + kPstBlock, Taps - 1, inputs_.begin());
    }

    /// The next output from its feed-forward sum.
    double Recur(double sum) {
        for (std::size_t j = Taps - 1; j > 1; --j) sum -= a_[j] * y_[j];
        sum -= a_[1] * y_[1];
        for (std::size_t j = Taps - 1; j > 1; --j) y_[j] = y_[j - 1];
        y_[1] = sum;
        return sum;
    }

private:
    std::array<double, Taps> b_{};
    std::array<double, Taps> a_{};
    std::array<double, Taps - 1 + kPstBlock> inputs_{};  // earlier inputs, then the current block
    std::array<double, Taps> y_{};                       // y_[j]: the output j samples back
};

// The four filters with the block buffers between them. Until a stage's first block arrives its
// sums stay 0, which keeps it at rest.
struct PstChain {
    explicit PstChain(const PstFilters& f)
        : highPass(f.highPass), lowPass(f.lowPass), weighting(f.weighting), smoothing(f.smoothing) {}
    SplitIir<2> highPass;
    SplitIir<7> lowPass;
    SplitIir<5> weighting;
    SplitIir<2> smoothing;
    std::array<double, kPstBlock> u{};
    std::array<std::array<double, kPstBlock>, 4> sums{};
    std::array<std::array<double, kPstBlock>, 4> out{};
};

// P(x): the centre of the class whose exceedance is nearest to x (the lowest class on a tie).
double Percentile(const std::vector<float>& exceedance, const std::vector<float>& centre, double x) {
    std::size_t best = 0;
    double bestDistance = std::fabs(exceedance[0] - x);
    for (std::size_t j = 1; j < exceedance.size(); ++j) {
        const double distance = std::fabs(exceedance[j] - x);
        if (distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return centre[best];
}

}  // namespace

const PstFilters& BindingPstFilters() {
    static const PstFilters filters = [] {
        constexpr double g = 3.3784867611852398e-10;
        return PstFilters{
            {{0.99996165195091302, -0.99996165195091302}, {1.0, -0.99992330390182704}},
            {{g, 6 * g, 15 * g, 20 * g, 15 * g, 6 * g, g},
             {1.0, -5.7925652508849597, 13.984231445418001, -18.009881118366302, 13.049967123886599,
              -5.0443887993988001, 0.812636620967775}},
            {{0.046053352001486303, -0.17338537735002801, 0.24399470291478001, -0.152046257806258,
              0.035383580240020203},
             {1.0, -3.9525087702138202, 5.8582233774779597, -3.8589128207941301, 0.95319822569004897}},
            {{0.00040673556298986802, 0.00040673556298986802}, {1.0, -0.99918652887402004}},
        };
    }();
    return filters;
}

PstFilters DesignPstFilters(double fs) {
    const double k = 2.0 * fs;
    PstFilters f;
    // High-pass, first order: s / (s + w).
    const double wHigh = Prewarped(0.05, fs);
    f.highPass = Bilinear({0.0, 1.0}, {wHigh, 1.0}, k);
    // Butterworth low-pass, sixth order: w^6 over three pole pairs s^2 + 2 w sin(θ) s + w^2.
    const double wLow = Prewarped(35.0, fs);
    Polynomial den = {1.0};
    for (int i = 1; i <= 3; ++i) {
        const double theta = (2 * i - 1) * std::numbers::pi / 12.0;
        den = Multiply(den, {wLow * wLow, 2.0 * wLow * std::sin(theta), 1.0});
    }
    f.lowPass = Bilinear({std::pow(wLow, 6), 0, 0, 0, 0, 0, 0}, den, k);
    // Flicker weighting, from its analogue form without pre-warping.
    f.weighting = Bilinear({0.0, 29839.0, 2715.6, 44.758, 0.041661}, {3505380.0, 534820.0, 11781.0, 196.32, 1.0}, k);
    // Smoothing, first-order low-pass with a time constant of 0.3 s: w / (s + w).
    const double wSmooth = Prewarped(1.0 / (2.0 * std::numbers::pi * 0.3), fs);
    f.smoothing = Bilinear({wSmooth, 0.0}, {wSmooth, 1.0}, k);
    return f;
}

std::optional<double> ComputePstLM(std::span<const float> x, std::uint32_t fs) {
    const std::size_t n = x.size();
    const std::size_t settling = static_cast<std::size_t>(kPstSettlingSeconds) * fs;
    if (fs < kMinPstRate || n <= settling) return std::nullopt;
    // Four running sums keep the adder busy; the order of a double sum of floats hardly matters.
    std::array<double, 4> sums{};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (std::size_t k = 0; k < 4; ++k) sums[k] += x[i + k];
    for (; i < n; ++i) sums[0] += x[i];
    const double mean = (sums[0] + sums[1] + sums[2] + sums[3]) / static_cast<double>(n);
    if (!(mean > 0.0)) return std::nullopt;
    const double perMean = 1.0 / mean;

    std::vector<double> pinst;
    try {
        pinst.resize(n - settling);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const PstFilters set = fs == kPstRate ? BindingPstFilters() : DesignPstFilters(fs);
    auto chain = std::make_unique<PstChain>(set);
    const double fadeEnd = 0.1 * fs + 0.5;
    const std::size_t fade = static_cast<double>(n) >= fadeEnd ? static_cast<std::size_t>(fadeEnd) : n;

    // Relative fluctuation, high-pass, fade-in over the first 0.1 s, low-pass, weighting,
    // squaring, smoothing and scaling to the instantaneous sensation. The signal is taken as
    // zero beyond its end, up to whole blocks. The four recursions run skewed by one block per
    // stage, so that each step runs four independent recursions side by side: stage k works on
    // block t - k.
    const std::size_t blocks = (n + kPstBlock - 1) / kPstBlock;
    auto& c = *chain;
    for (std::size_t t = 0; t < blocks + 3; ++t) {
        if (t < blocks) {
            for (std::size_t i = 0; i < kPstBlock; ++i) {
                const std::size_t at = t * kPstBlock + i;
                c.u[i] = at < n ? x[at] * perMean - 1.0 : 0.0;
            }
            c.highPass.FeedForward(c.u.data(), c.sums[0].data());
        }
        if (t >= 1 && t - 1 < blocks) {
            const std::size_t first = (t - 1) * kPstBlock;
            for (std::size_t at = first; at < std::min(fade, first + kPstBlock); ++at)
                if (fade > 1) c.out[0][at - first] *= static_cast<double>(at) / static_cast<double>(fade - 1);
            c.lowPass.FeedForward(c.out[0].data(), c.sums[1].data());
        }
        if (t >= 2 && t - 2 < blocks) c.weighting.FeedForward(c.out[1].data(), c.sums[2].data());
        if (t >= 3) {
            for (std::size_t i = 0; i < kPstBlock; ++i) c.u[i] = c.out[2][i] * c.out[2][i];
            c.smoothing.FeedForward(c.u.data(), c.sums[3].data());
        }
        for (std::size_t i = 0; i < kPstBlock; ++i) {
            c.out[0][i] = c.highPass.Recur(c.sums[0][i]);
            c.out[1][i] = c.lowPass.Recur(c.sums[1][i]);
            c.out[2][i] = c.weighting.Recur(c.sums[2][i]);
            c.out[3][i] = c.smoothing.Recur(c.sums[3][i]);
        }
        if (t >= 3) {
            const std::size_t first = (t - 3) * kPstBlock;
            for (std::size_t at = std::max(first, settling); at < std::min(n, first + kPstBlock); ++at)
                pinst[at - settling] = c.out[3][at - first] * kPstScale;
        }
    }

    return PstFromInstantaneous(pinst);
}

std::optional<double> PstFromInstantaneous(std::span<const double> pinst) {
    if (pinst.empty()) return std::nullopt;
    // Classification into 10000 classes between the smallest and largest value. The class is
    // computed, then moved onto the boundaries e[j] = lo + j·d as the comparisons define them.
    // Four lanes of extremes, so that the comparisons do not wait on each other.
    constexpr std::size_t kLanes = 4;
    std::array<double, kLanes> lows, highs;
    lows.fill(pinst[0]);
    highs.fill(pinst[0]);
    for (std::size_t i = 0; i < pinst.size(); ++i) {
        lows[i % kLanes] = std::min(lows[i % kLanes], pinst[i]);
        highs[i % kLanes] = std::max(highs[i % kLanes], pinst[i]);
    }
    const double lo = *std::min_element(lows.begin(), lows.end());
    const double hi = *std::max_element(highs.begin(), highs.end());
    const double d = (hi - lo) / kClasses;
    std::vector<double> boundary(kClasses + 1);
    for (int j = 0; j < kClasses; ++j) boundary[j] = lo + j * d;
    boundary[kClasses] = hi;
    const double perClass = d > 0.0 ? 1.0 / d : 0.0;
    // The sensation is smooth, so neighbouring values mostly share their class: runs are counted
    // and added when the class changes, instead of one dependent update of memory per value.
    std::vector<std::uint32_t> counts(kClasses, 0);
    int run = 0;
    std::uint32_t runLength = 0;
    for (double v : pinst) {
        // The estimate is off by at most one class near a boundary; the comparisons settle it.
        int j = d > 0.0 ? std::min(static_cast<int>((v - lo) * perClass), kClasses - 1) : kClasses - 1;
        j += static_cast<int>(j < kClasses - 1 && v >= boundary[j + 1]);
        j -= static_cast<int>(j > 0 && v < boundary[j]);
        if (j != run) {
            counts[run] += runLength;
            run = j;
            runLength = 0;
        }
        ++runLength;
    }
    counts[run] += runLength;
    std::vector<float> exceedance(kClasses), centre(kClasses);
    std::uint64_t cumulative = 0;
    const auto total = static_cast<double>(pinst.size());
    for (int j = 0; j < kClasses; ++j) {
        cumulative += counts[static_cast<std::size_t>(j)];
        exceedance[j] = static_cast<float>((1.0 - static_cast<double>(cumulative) / total) * 100.0);
        centre[j] = static_cast<float>(boundary[j] + d / 2.0);
    }
    const auto p = [&](double x) { return Percentile(exceedance, centre, x); };
    const double p1s = (p(0.7) + p(1.0) + p(1.5)) / 3.0;
    const double p3s = (p(2.2) + p(3.0) + p(4.0)) / 3.0;
    const double p10s = (p(6.0) + p(8.0) + p(10.0) + p(13.0) + p(17.0)) / 5.0;
    const double p50s = (p(30.0) + p(50.0) + p(80.0)) / 3.0;
    return std::sqrt(0.0314 * p(0.1) + 0.0525 * p1s + 0.0657 * p3s + 0.28 * p10s + 0.08 * p50s);
}

}  // namespace quavix
