/// @brief Short-term flicker severity PstLM of a light signal, by the flickermeter's filter chain.
#include "analysis/pstlm.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <new>
#include <numbers>

namespace quavix {

namespace {

constexpr int kClasses = 10000;
constexpr std::size_t kPstBlock = 2048;
// In class widths: how close to a class boundary a value must be for the exact comparison.
constexpr double kNearBoundary = 1e-3;

// What s^m becomes under s = k (1 - z^-1) / (1 + z^-1), once both sides of a transfer function of
// this order are multiplied by (1 + z^-1)^Order, without its factor k^m: (1 - z^-1)^m (1 + z^-1)^(Order - m),
// lowest power first.
template <std::size_t Order>
std::array<double, Order + 1> BilinearTerm(std::size_t m) {
    std::array<double, Order + 1> p{};
    p[0] = 1.0;
    for (std::size_t factor = 0; factor < Order; ++factor) {
        const double sign = factor < m ? -1.0 : 1.0;
        for (std::size_t i = factor + 1; i > 0; --i) p[i] += sign * p[i - 1];
    }
    return p;
}

// The bilinear transform s = k (1 - z^-1) / (1 + z^-1) of H(s) = num(s) / den(s), both lowest power
// first; the result is normalised to a[0] = 1.
template <std::size_t Order>
IirSection<Order> Bilinear(const std::array<double, Order + 1>& num, const std::array<double, Order + 1>& den, double k) {
    IirSection<Order> section;
    for (std::size_t m = 0; m <= Order; ++m) {
        const auto term = BilinearTerm<Order>(m);
        const double scale = std::pow(k, static_cast<double>(m));
        for (std::size_t i = 0; i <= Order; ++i) {
            section.b[i] += num[m] * scale * term[i];
            section.a[i] += den[m] * scale * term[i];
        }
    }
    const double a0 = section.a[0];
    for (double& v : section.b) v /= a0;
    for (double& v : section.a) v /= a0;
    return section;
}

// Analogue frequency (rad/s) that the bilinear transform at fs maps onto fc.
double Prewarped(double fc, double fs) { return 2.0 * fs * std::tan(std::numbers::pi * fc / fs); }

// The roots of p (lowest power first, p[N] not 0) by the Durand-Kerner iteration, started on a
// circle of the roots' geometric mean radius, off the real axis so that no two starts mirror each other.
template <std::size_t N>
std::array<std::complex<double>, N> Roots(const std::array<double, N + 1>& p) {
    std::array<std::complex<double>, N> r;
    const double radius = std::pow(std::fabs(p[0] / p[N]), 1.0 / N);
    for (std::size_t k = 0; k < N; ++k) r[k] = std::polar(radius, 0.4 + 2.0 * std::numbers::pi * k / N);
    for (int iteration = 0; iteration < 100; ++iteration) {
        for (std::size_t k = 0; k < N; ++k) {
            std::complex<double> value = p[N], others = p[N];
            for (std::size_t i = N; i-- > 0;) value = value * r[k] + p[i];
            for (std::size_t j = 0; j < N; ++j)
                if (j != k) others *= r[k] - r[j];
            r[k] -= value / others;
        }
    }
    return r;
}

// The flicker weighting in its analogue form, lowest power first; its numerator is s times a cubic.
constexpr std::array<double, 4> kWeightingNumeratorOverS = {29839.0, 2715.6, 44.758, 0.041661};
constexpr std::array<double, 5> kWeightingDenominator = {3505380.0, 534820.0, 11781.0, 196.32, 1.0};

// The recursive half of an IIR filter of Taps coefficients a side: its feedback coefficients and
// its last outputs.
template <std::size_t Taps>
struct Recursion {
    std::array<double, Taps> a{};
    std::array<double, Taps> y{};  // y[j]: the output j samples back
};

// One IIR filter split into its feed-forward sums, which for a whole block are independent of each
// other and run as vector loops, and its recursion, one sample at a time. A filter of fewer
// coefficients is padded with zeros, which leaves its sums as they are.
template <std::size_t Taps>
class SplitIir {
public:
    template <class Coefficients>
    void Set(const Coefficients& c) {
        std::copy_n(c.b.begin(), std::min(Taps, c.b.size()), b_.begin());
        std::copy_n(c.a.begin(), std::min(Taps, c.a.size()), recursion.a.begin());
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

// Two recursions of as many coefficients run together, each one's terms subtracted in the same
// order as it would alone, so the outputs are those of the two run one by one. Halving the
// operations matters here: the recursions are the one part of the chain that cannot run as vector
// loops. The term of the newest output is subtracted last, so that each output waits on the
// previous one for a single multiply and subtraction.
template <std::size_t Taps>
class RecursionPair {
public:
    static_assert(Taps >= 2);

    void Load(const Recursion<Taps>& first, const Recursion<Taps>& second) {
        for (std::size_t j = 1; j < Taps; ++j) {
            a_[j] = Double2{first.a[j], second.a[j]};
            y_[j] = Double2{first.y[j], second.y[j]};
        }
    }

    void Store(Recursion<Taps>& first, Recursion<Taps>& second) const {
        for (std::size_t j = 1; j < Taps; ++j) {
            first.y[j] = y_[j][0];
            second.y[j] = y_[j][1];
        }
    }

    /// The next outputs of both from their feed-forward sums.
    [[gnu::always_inline]] Double2 Next(Double2 sum) {
        for (std::size_t j = Taps - 1; j > 1; --j) sum -= a_[j] * y_[j];
        sum -= a_[1] * y_[1];
        for (std::size_t j = Taps - 1; j > 1; --j) y_[j] = y_[j - 1];
        y_[1] = sum;
        return sum;
    }

private:
    std::array<Double2, Taps> a_{};
    std::array<Double2, Taps> y_{};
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

// The chain's filters: the high-pass, the sections of the low-pass and then of the weighting, and
// the smoothing; each recursion writes straight into the inputs of the next filter. Until a stage's
// first block arrives its sums stay 0, which keeps it at rest.
template <std::size_t Taps, std::size_t Sections>
struct PstChain {
    static constexpr std::size_t kStages = Sections + 2;
    SplitIir<2> highPass;
    std::array<SplitIir<Taps>, Sections> sections;
    SplitIir<2> smoothing;
    std::array<std::array<double, kPstBlock>, kStages> sums{};  // of stage k: the high-pass, the sections, the smoothing
    std::array<double, kPstBlock> smoothed{};
};

// The binding set: its low-pass and its weighting as one filter each.
using BindingChain = PstChain<7, 2>;
// A designed set: three low-pass and two weighting sections.
using SectionChain = PstChain<3, 5>;

std::unique_ptr<BindingChain> CreateChain(const PstFilters& f) {
    auto c = std::unique_ptr<BindingChain>(new (std::nothrow) BindingChain);
    if (!c) return nullptr;
    c->highPass.Set(f.highPass);
    c->sections[0].Set(f.lowPass);
    c->sections[1].Set(f.weighting);
    c->smoothing.Set(f.smoothing);
    return c;
}

std::unique_ptr<SectionChain> CreateChain(const PstSections& f) {
    auto c = std::unique_ptr<SectionChain>(new (std::nothrow) SectionChain);
    if (!c) return nullptr;
    c->highPass.Set(f.highPass);
    for (std::size_t k = 0; k < 3; ++k) c->sections[k].Set(f.lowPass[k]);
    for (std::size_t k = 0; k < 2; ++k) c->sections[3 + k].Set(f.weighting[k]);
    c->smoothing.Set(f.smoothing);
    return c;
}

// Relative fluctuation, high-pass, fade-in over the first `fade` samples, low-pass, weighting,
// squaring, smoothing and scaling to the instantaneous sensation, kept from sample `settling` on.
template <std::size_t Taps, std::size_t Sections>
[[gnu::always_inline]] inline void RunChain(PstChain<Taps, Sections>& c, std::span<const float> x, double perMean,
                                            std::size_t fade, std::size_t settling, double* pinst, Extremes& extremes) {
    constexpr std::size_t kLast = PstChain<Taps, Sections>::kStages - 1;  // the smoothing's stage
    constexpr std::size_t kPairs = (Sections + 1) / 2;
    const std::size_t n = x.size();
    // Where each section's recursion writes: the inputs of the next section, or of the smoothing.
    std::array<double*, Sections> next;
    for (std::size_t k = 0; k < Sections; ++k) next[k] = k + 1 < Sections ? c.sections[k + 1].Inputs() : c.smoothing.Inputs();
    // The partner of an odd last section: its sums are 0 and its outputs go nowhere.
    Recursion<Taps> idle;
    // The signal is taken as zero beyond its end, up to whole blocks. The stages run skewed by
    // one block each (stage k works on block t - k), so that the recursions of one step do not
    // depend on each other and can run side by side.
    const std::size_t blocks = (n + kPstBlock - 1) / kPstBlock;
    for (std::size_t t = 0; t < blocks + kLast; ++t) {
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
            double* v = c.sections[0].Inputs();
            for (std::size_t at = first; at < std::min(fade, first + kPstBlock); ++at)
                if (fade > 1) v[at - first] *= static_cast<double>(at) / static_cast<double>(fade - 1);
        }
        for (std::size_t k = 0; k < Sections; ++k)
            if (t >= k + 1 && t - (k + 1) < blocks) c.sections[k].FeedForward(c.sums[k + 1].data());
        if (t >= kLast) {
            double* q = c.smoothing.Inputs();
            for (std::size_t i = 0; i < kPstBlock; ++i) q[i] *= q[i];
            c.smoothing.FeedForward(c.sums[kLast].data());
        }
        {
            // All recursions side by side, in pairs, on local copies so that their states stay in
            // registers.
            RecursionPair<2> highAndSmoothing;
            highAndSmoothing.Load(c.highPass.recursion, c.smoothing.recursion);
            std::array<RecursionPair<Taps>, kPairs> pairs;
            for (std::size_t p = 0; p < kPairs; ++p)
                pairs[p].Load(c.sections[2 * p].recursion, 2 * p + 1 < Sections ? c.sections[2 * p + 1].recursion : idle);
            double* __restrict__ toSections = c.sections[0].Inputs();
            double* __restrict__ smoothed = c.smoothed.data();
            for (std::size_t i = 0; i < kPstBlock; ++i) {
                const Double2 hs = highAndSmoothing.Next(Double2{c.sums[0][i], c.sums[kLast][i]});
                toSections[i] = hs[0];
                smoothed[i] = hs[1];
                for (std::size_t p = 0; p < kPairs; ++p) {
                    const bool paired = 2 * p + 1 < Sections;
                    const Double2 r = pairs[p].Next(Double2{c.sums[2 * p + 1][i], paired ? c.sums[2 * p + 2][i] : 0.0});
                    next[2 * p][i] = r[0];
                    if (paired) next[2 * p + 1][i] = r[1];
                }
            }
            highAndSmoothing.Store(c.highPass.recursion, c.smoothing.recursion);
            for (std::size_t p = 0; p < kPairs; ++p)
                pairs[p].Store(c.sections[2 * p].recursion, 2 * p + 1 < Sections ? c.sections[2 * p + 1].recursion : idle);
        }
        if (t >= kLast) {
            // Kept from the end of settling on; four lanes of extremes keep the comparisons from
            // waiting on each other.
            const std::size_t first = (t - kLast) * kPstBlock;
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
template <std::size_t Taps, std::size_t Sections>
__attribute__((target("avx2"))) void RunChainAvx2(PstChain<Taps, Sections>& c, std::span<const float> x, double perMean,
                                                 std::size_t fade, std::size_t settling, double* pinst, Extremes& extremes) {
    RunChain(c, x, perMean, fade, settling, pinst, extremes);
}

template <std::size_t Taps, std::size_t Sections>
void RunChainBaseline(PstChain<Taps, Sections>& c, std::span<const float> x, double perMean, std::size_t fade,
                      std::size_t settling, double* pinst, Extremes& extremes) {
    RunChain(c, x, perMean, fade, settling, pinst, extremes);
}

// Runs the chain over x; false when the chain's memory was not there.
template <std::size_t Taps, std::size_t Sections>
bool RunChainIfCreated(const std::unique_ptr<PstChain<Taps, Sections>>& c, std::span<const float> x, double perMean,
                       std::size_t fade, std::size_t settling, double* pinst, Extremes& extremes) {
    if (!c) return false;
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? RunChainAvx2<Taps, Sections> : RunChainBaseline<Taps, Sections>)(*c, x, perMean, fade, settling, pinst,
                                                                           extremes);
    return true;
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

PstSections DesignPstSections(double fs) {
    const double k = 2.0 * fs;
    PstSections f;
    // High-pass, first order: s / (s + w).
    const double wHigh = Prewarped(0.05, fs);
    f.highPass = Bilinear<1>({0.0, 1.0}, {wHigh, 1.0}, k);
    // Butterworth low-pass, sixth order: w^2 / (s^2 + 2 w sin(θ) s + w^2) for each of its three pole pairs.
    const double wLow = Prewarped(35.0, fs);
    for (int i = 1; i <= 3; ++i) {
        const double theta = (2 * i - 1) * std::numbers::pi / 12.0;
        f.lowPass[i - 1] = Bilinear<2>({wLow * wLow, 0.0, 0.0}, {wLow * wLow, 2.0 * wLow * std::sin(theta), 1.0}, k);
    }
    // Flicker weighting, from its analogue form without pre-warping, in two sections: its complex
    // pole pair with its two lowest zeros, and its real poles with the zero at 0 Hz, the highest
    // zero and the gain. The zeros are real, the roots as found carry imaginary parts of rounding only.
    auto zeros = Roots<3>(kWeightingNumeratorOverS);
    std::sort(zeros.begin(), zeros.end(), [](auto p, auto q) { return std::abs(p) < std::abs(q); });
    auto poles = Roots<4>(kWeightingDenominator);
    std::sort(poles.begin(), poles.end(), [](auto p, auto q) { return std::fabs(p.imag()) > std::fabs(q.imag()); });
    const double z0 = zeros[0].real(), z1 = zeros[1].real(), z2 = zeros[2].real();
    const double p2 = poles[2].real(), p3 = poles[3].real();
    f.weighting[0] = Bilinear<2>({z0 * z1, -(z0 + z1), 1.0}, {std::norm(poles[0]), -2.0 * poles[0].real(), 1.0}, k);
    const double gain = kWeightingNumeratorOverS[3];
    f.weighting[1] = Bilinear<2>({0.0, -gain * z2, gain}, {p2 * p3, -(p2 + p3), 1.0}, k);
    // Smoothing, first-order low-pass with a time constant of 0.3 s: w / (s + w).
    const double wSmooth = Prewarped(1.0 / (2.0 * std::numbers::pi * 0.3), fs);
    f.smoothing = Bilinear<1>({wSmooth, 0.0}, {wSmooth, 1.0}, k);
    return f;
}

std::optional<double> ComputePstLM(std::span<const float> x, std::uint32_t fs) {
    const std::size_t n = x.size();
    const std::size_t settling = static_cast<std::size_t>(kPstSettlingSeconds) * fs;
    if (!PstRateServed(fs) || n <= settling) return std::nullopt;
    // Four running sums keep the adder busy; the order of a double sum of floats hardly matters.
    std::array<double, 4> sums{};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (std::size_t k = 0; k < 4; ++k) sums[k] += x[i + k];
    for (; i < n; ++i) sums[0] += x[i];
    const double mean = (sums[0] + sums[1] + sums[2] + sums[3]) / static_cast<double>(n);
    if (!(mean > 0.0)) return std::nullopt;
    const double perMean = 1.0 / mean;

    const std::size_t kept = n - settling;
    const std::unique_ptr<double[]> pinst(new (std::nothrow) double[kept]);
    if (!pinst) return std::nullopt;
    const double fadeEnd = 0.1 * fs + 0.5;
    const std::size_t fade = static_cast<double>(n) >= fadeEnd ? static_cast<std::size_t>(fadeEnd) : n;
    Extremes extremes;
    const bool ran = fs == kPstRate
                         ? RunChainIfCreated(CreateChain(BindingPstFilters()), x, perMean, fade, settling, pinst.get(), extremes)
                         : RunChainIfCreated(CreateChain(DesignPstSections(fs)), x, perMean, fade, settling, pinst.get(), extremes);
    // A value too large for a double (from samples of absurd size) turns the recursions to
    // infinity or NaN for good, so the last value and the extremes show it.
    if (!ran || !std::isfinite(extremes.lo) || !std::isfinite(extremes.hi) || !std::isfinite(pinst[kept - 1]))
        return std::nullopt;
    return Classify(std::span(pinst.get(), kept), extremes.lo, extremes.hi);
}

std::optional<double> PstFromInstantaneous(std::span<const double> pinst) {
    if (pinst.empty()) return std::nullopt;
    Extremes extremes;
    for (double v : pinst) extremes.Add(v);
    return Classify(pinst, extremes.lo, extremes.hi);
}

}  // namespace quavix
