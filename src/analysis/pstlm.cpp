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
// In class widths: how close to a class boundary a value must be for the exact comparison.
constexpr double kNearBoundary = 1e-3;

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

// The recursive half of an IIR filter of Taps coefficients a side: its feedback coefficients and
// its last outputs.
template <std::size_t Taps>
struct Recursion {
    std::array<double, Taps> a{};
    std::array<double, Taps> y{};  // y[j]: the output j samples back
};

// One IIR filter split into its feed-forward sums, which for a whole block are independent of each
// other and run as vector loops, and its recursion, one sample at a time.
template <std::size_t Taps>
class SplitIir {
public:
    explicit SplitIir(const IirCoefficients& c) {
        std::copy_n(c.b.begin(), Taps, b_.begin());
        std::copy_n(c.a.begin(), Taps, recursion.a.begin());
    }

    /// Where the previous stage writes the next block of this filter's inputs.
    double* Inputs() { return inputs_.data() + Taps - 1; }

    /// Feed-forward sums of the block in Inputs() into `sums`, continuing from the last block.
    [[gnu::always_inline]] void FeedForward(double* __restrict__ sums) {
        const double* __restrict__ in = inputs_.data();
        for (std::size_t i = 0; i < kPstBlock; ++i) {
            double acc = b_[0] * in[Taps - 1 + i];
            for (std::size_t j = 1; j < Taps; ++j) acc += b_[j] * in[Taps - 1 + i - j];
            sums[i] = acc;
        }
        std::copy_n(inputs_.begin() + kPstBlock, Taps - 1, inputs_.begin());  // the history of the next block
    }

    Recursion<Taps> recursion;

private:
    std::array<double, Taps> b_{};
    std::array<double, Taps - 1 + kPstBlock> inputs_{};  // earlier inputs, then the current block
};

using Double2 = double __attribute__((vector_size(16)));

// Two recursions run together, the first of at least as many coefficients as the second: the
// terms they both have are subtracted as pairs, each filter's terms in the same order as it would
// alone, so the outputs are those of the two recursions run one by one. Halving the operations
// matters here: the recursions are the one part of the chain that cannot run as vector loops.
// The term of the newest output is subtracted last, so that each output waits on the previous one
// for a single multiply and subtraction.
template <std::size_t TA, std::size_t TB>
class RecursionPair {
public:
    static_assert(TA >= TB && TB >= 2);

    RecursionPair(const Recursion<TA>& first, const Recursion<TB>& second) {
        for (std::size_t j = 1; j < TB; ++j) {
            a_[j] = Double2{first.a[j], second.a[j]};
            y_[j] = Double2{first.y[j], second.y[j]};
        }
        for (std::size_t j = TB; j < TA; ++j) {
            extraA_[j] = first.a[j];
            extraY_[j] = first.y[j];
        }
    }

    void Store(Recursion<TA>& first, Recursion<TB>& second) const {
        for (std::size_t j = 1; j < TB; ++j) {
            first.y[j] = y_[j][0];
            second.y[j] = y_[j][1];
        }
        for (std::size_t j = TB; j < TA; ++j) first.y[j] = extraY_[j];
    }

    /// The next outputs of both from their feed-forward sums.
    [[gnu::always_inline]] Double2 Next(double firstSum, double secondSum) {
        for (std::size_t j = TA - 1; j >= TB; --j) firstSum -= extraA_[j] * extraY_[j];
        Double2 sum = {firstSum, secondSum};
        for (std::size_t j = TB - 1; j > 1; --j) sum -= a_[j] * y_[j];
        sum -= a_[1] * y_[1];
        for (std::size_t j = TA - 1; j > TB; --j) extraY_[j] = extraY_[j - 1];
        if constexpr (TA > TB) extraY_[TB] = y_[TB - 1][0];
        for (std::size_t j = TB - 1; j > 1; --j) y_[j] = y_[j - 1];
        y_[1] = sum;
        return sum;
    }

private:
    std::array<Double2, TB> a_{};
    std::array<Double2, TB> y_{};
    std::array<double, TA> extraA_{};  // the first's own older terms, from index TB on
    std::array<double, TA> extraY_{};
};

// Smallest and largest of the values added.
struct Extremes {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    [[gnu::always_inline]] void Add(double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    void Merge(const Extremes& other) {
        lo = std::min(lo, other.lo);
        hi = std::max(hi, other.hi);
    }
};

// The four filters; each recursion writes straight into the inputs of the next filter. Until a
// stage's first block arrives its sums stay 0, which keeps it at rest.
struct PstChain {
    explicit PstChain(const PstFilters& f)
        : highPass(f.highPass), lowPass(f.lowPass), weighting(f.weighting), smoothing(f.smoothing) {}
    SplitIir<2> highPass;
    SplitIir<7> lowPass;
    SplitIir<5> weighting;
    SplitIir<2> smoothing;
    std::array<std::array<double, kPstBlock>, 4> sums{};
    std::array<double, kPstBlock> smoothed{};
};

// Relative fluctuation, high-pass, fade-in over the first `fade` samples, low-pass, weighting,
// squaring, smoothing and scaling to the instantaneous sensation, kept from sample `settling` on.
[[gnu::always_inline]] inline void RunChain(PstChain& c, std::span<const float> x, double perMean, std::size_t fade,
                                            std::size_t settling, double* pinst, Extremes& extremes) {
    const std::size_t n = x.size();
    // The signal is taken as zero beyond its end, up to whole blocks. The stages run skewed by
    // one block each (stage k works on block t - k), so that the recursions of one step do not
    // depend on each other and can run side by side.
    const std::size_t blocks = (n + kPstBlock - 1) / kPstBlock;
    for (std::size_t t = 0; t < blocks + 3; ++t) {
        if (t < blocks) {
            const std::size_t first = t * kPstBlock;
            const std::size_t length = std::min(kPstBlock, n - first);
            double* u = c.highPass.Inputs();
            for (std::size_t i = 0; i < length; ++i) u[i] = x[first + i] * perMean - 1.0;
            std::fill(u + length, u + kPstBlock, 0.0);
            c.highPass.FeedForward(c.sums[0].data());
        }
        if (t >= 1 && t - 1 < blocks) {
            const std::size_t first = (t - 1) * kPstBlock;
            double* v = c.lowPass.Inputs();
            for (std::size_t at = first; at < std::min(fade, first + kPstBlock); ++at)
                if (fade > 1) v[at - first] *= static_cast<double>(at) / static_cast<double>(fade - 1);
            c.lowPass.FeedForward(c.sums[1].data());
        }
        if (t >= 2 && t - 2 < blocks) c.weighting.FeedForward(c.sums[2].data());
        if (t >= 3) {
            double* q = c.smoothing.Inputs();
            for (std::size_t i = 0; i < kPstBlock; ++i) q[i] *= q[i];
            c.smoothing.FeedForward(c.sums[3].data());
        }
        {
            // The four recursions side by side, in two pairs, on local copies so that their
            // states stay in registers.
            RecursionPair lowAndWeighting(c.lowPass.recursion, c.weighting.recursion);
            RecursionPair highAndSmoothing(c.highPass.recursion, c.smoothing.recursion);
            double* __restrict__ toLowPass = c.lowPass.Inputs();
            double* __restrict__ toWeighting = c.weighting.Inputs();
            double* __restrict__ toSmoothing = c.smoothing.Inputs();
            double* __restrict__ smoothed = c.smoothed.data();
            for (std::size_t i = 0; i < kPstBlock; ++i) {
                const Double2 hs = highAndSmoothing.Next(c.sums[0][i], c.sums[3][i]);
                const Double2 lw = lowAndWeighting.Next(c.sums[1][i], c.sums[2][i]);
                toLowPass[i] = hs[0];
                smoothed[i] = hs[1];
                toWeighting[i] = lw[0];
                toSmoothing[i] = lw[1];
            }
            lowAndWeighting.Store(c.lowPass.recursion, c.weighting.recursion);
            highAndSmoothing.Store(c.highPass.recursion, c.smoothing.recursion);
        }
        if (t >= 3) {
            // Kept from the end of settling on; four lanes of extremes keep the comparisons from
            // waiting on each other.
            const std::size_t first = (t - 3) * kPstBlock;
            const std::size_t end = std::min(n, first + kPstBlock);
            std::array<Extremes, 4> lanes;
            std::size_t at = std::max(first, settling);
            for (; at + 4 <= end; at += 4) {
                for (std::size_t k = 0; k < 4; ++k) {
                    const double v = c.smoothed[at + k - first] * kPstScale;
                    pinst[at + k - settling] = v;
                    lanes[k].Add(v);
                }
            }
            for (; at < end; ++at) {
                const double v = c.smoothed[at - first] * kPstScale;
                pinst[at - settling] = v;
                lanes[0].Add(v);
            }
            for (const Extremes& lane : lanes) extremes.Merge(lane);
        }
    }
}

// The chain with wider vectors where the processor has them; the operations and their order
// are the same, so the results are too.
__attribute__((target("avx2"))) void RunChainAvx2(PstChain& c, std::span<const float> x, double perMean,
                                                 std::size_t fade, std::size_t settling, double* pinst, Extremes& extremes) {
    RunChain(c, x, perMean, fade, settling, pinst, extremes);
}

void RunChainBaseline(PstChain& c, std::span<const float> x, double perMean, std::size_t fade, std::size_t settling,
                      double* pinst, Extremes& extremes) {
    RunChain(c, x, perMean, fade, settling, pinst, extremes);
}

// P(x): the centre of the class whose exceedance is nearest to x, the lowest class among equally
// near ones. Exceedances never rise from one class to the next, so the nearest lie on either side
// of the first class at or below x, each at the start of its run of equal values.
double Percentile(const std::vector<float>& exceedance, const std::vector<float>& centre, double x) {
    const auto firstAtOrBelow = [&](double level) {
        return static_cast<std::size_t>(
            std::partition_point(exceedance.begin(), exceedance.end(), [&](float e) { return e > level; }) -
            exceedance.begin());
    };
    std::size_t best = std::min(firstAtOrBelow(x), exceedance.size() - 1);
    if (best > 0) {
        const std::size_t above = firstAtOrBelow(exceedance[best - 1]);
        if (exceedance[above] - x <= std::fabs(exceedance[best] - x)) best = above;
    }
    return centre[best];
}

// Classification into 10000 classes between lo and hi, the extremes of the values, and the
// percentile formula.
double Classify(std::span<const double> pinst, double lo, double hi) {
    constexpr std::size_t kLanes = 4;
    const std::size_t n = pinst.size();
    const double d = (hi - lo) / kClasses;
    const auto boundary = [&](int j) { return j == kClasses ? hi : lo + j * d; };
    std::vector<std::uint32_t> laneCounts(kLanes * kClasses, 0);
    if (d > 0.0) {
        const double perClass = 1.0 / d;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = pinst[i];
            const double t = (v - lo) * perClass;
            int j = std::min(static_cast<int>(t), kClasses - 1);
            // The estimate can be off by one class only for a value within rounding of a
            // boundary: there, the comparisons with the boundaries e[j] = lo + j·d decide.
            const double within = t - j;
            if (within < kNearBoundary || within > 1.0 - kNearBoundary) {
                if (j < kClasses - 1 && v >= boundary(j + 1))
                    ++j;
                else if (j > 0 && v < boundary(j))
                    --j;
            }
            ++laneCounts[(i % kLanes) * kClasses + static_cast<std::size_t>(j)];
        }
    } else {
        laneCounts[kClasses - 1] = static_cast<std::uint32_t>(n);  // all equal: the top class
    }
    std::vector<std::uint32_t> counts(kClasses, 0);
    for (std::size_t k = 0; k < kLanes; ++k)
        for (int j = 0; j < kClasses; ++j) counts[j] += laneCounts[k * kClasses + static_cast<std::size_t>(j)];
    std::vector<float> exceedance(kClasses), centre(kClasses);
    std::uint64_t cumulative = 0;
    const auto total = static_cast<double>(pinst.size());
    for (int j = 0; j < kClasses; ++j) {
        cumulative += counts[static_cast<std::size_t>(j)];
        exceedance[j] = static_cast<float>((1.0 - static_cast<double>(cumulative) / total) * 100.0);
        centre[j] = static_cast<float>(boundary(j) + d / 2.0);
    }
    const auto p = [&](double x) { return Percentile(exceedance, centre, x); };
    const double p1s = (p(0.7) + p(1.0) + p(1.5)) / 3.0;
    const double p3s = (p(2.2) + p(3.0) + p(4.0)) / 3.0;
    const double p10s = (p(6.0) + p(8.0) + p(10.0) + p(13.0) + p(17.0)) / 5.0;
    const double p50s = (p(30.0) + p(50.0) + p(80.0)) / 3.0;
    return std::sqrt(0.0314 * p(0.1) + 0.0525 * p1s + 0.0657 * p3s + 0.28 * p10s + 0.08 * p50s);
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

    const PstFilters set = fs == kPstRate ? BindingPstFilters() : DesignPstFilters(fs);
    const std::size_t kept = n - settling;
    const std::unique_ptr<double[]> pinst(new (std::nothrow) double[kept]);
    const auto chain = std::unique_ptr<PstChain>(new (std::nothrow) PstChain(set));
    if (!pinst || !chain) return std::nullopt;
    const double fadeEnd = 0.1 * fs + 0.5;
    const std::size_t fade = static_cast<double>(n) >= fadeEnd ? static_cast<std::size_t>(fadeEnd) : n;

    static const bool avx2 = __builtin_cpu_supports("avx2");
    Extremes extremes;
    (avx2 ? RunChainAvx2 : RunChainBaseline)(*chain, x, perMean, fade, settling, pinst.get(), extremes);
    return Classify(std::span(pinst.get(), kept), extremes.lo, extremes.hi);
}

std::optional<double> PstFromInstantaneous(std::span<const double> pinst) {
    if (pinst.empty()) return std::nullopt;
    Extremes extremes;
    for (double v : pinst) extremes.Add(v);
    return Classify(pinst, extremes.lo, extremes.hi);
}

}  // namespace quavix
