/// @brief Windowed-sinc FIR low-pass and its direct-form convolution.
#include "analysis/fir_filter.h"

#include "analysis/limits.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace quavix {

namespace {

// Outputs computed per refill of the widened-input buffer.
constexpr std::uint32_t kStretch = 2048;

using Double4 = double __attribute__((vector_size(32), aligned(8)));

// y[j] = Σ_k h[k] · x[j + taps - 1 - k] for j < count, accumulated in double in tap order.
// Lanes outputs are computed side by side, each in its own accumulator lane summed in exactly the
// order of a one-output-at-a-time loop: the result is identical, but the adders are not left
// waiting on one long dependency chain.
template <std::uint32_t Lanes>
__attribute__((always_inline)) inline void ConvolveLanes(const double* __restrict__ h, std::uint32_t taps,
                                                         const double* __restrict__ x, float* __restrict__ y,
                                                         std::uint32_t count) {
    constexpr std::uint32_t kVectors = Lanes / 4;
    std::uint32_t j = 0;
    for (; j + Lanes <= count; j += Lanes) {
        Double4 acc[kVectors] = {};
        const double* newest = x + j + taps - 1;
        for (std::uint32_t k = 0; k < taps; ++k) {
            const double hk = h[k];
            const Double4 hv = {hk, hk, hk, hk};
            const double* in = newest - k;
            for (std::uint32_t v = 0; v < kVectors; ++v) {
                // Copied, not dereferenced: the inputs of a lane start at any sample.
                Double4 x4;
                __builtin_memcpy(&x4, in + 4 * v, sizeof x4);
                acc[v] += hv * x4;
            }
        }
        for (std::uint32_t v = 0; v < kVectors; ++v)
            for (std::uint32_t l = 0; l < 4; ++l) y[j + 4 * v + l] = static_cast<float>(acc[v][l]);
    }
    for (; j < count; ++j) {
        double acc = 0.0;
        const double* newest = x + j + taps - 1;
        for (std::uint32_t k = 0; k < taps; ++k) acc += h[k] * newest[-static_cast<std::ptrdiff_t>(k)];
        y[j] = static_cast<float>(acc);
    }
}

// The AVX2 variant has twice the vector width and registers for more lanes; with fused
// multiply-add left out, both variants give identical outputs.
__attribute__((target("avx2"))) void ConvolveAvx2(const double* h, std::uint32_t taps, const double* x, float* y,
                                                  std::uint32_t count) {
    ConvolveLanes<32>(h, taps, x, y, count);
}

void ConvolveBaseline(const double* h, std::uint32_t taps, const double* x, float* y, std::uint32_t count) {
    ConvolveLanes<16>(h, taps, x, y, count);
}

void Convolve(const double* h, std::uint32_t taps, const double* x, float* y, std::uint32_t count) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? ConvolveAvx2 : ConvolveBaseline)(h, taps, x, y, count);
}

double Sinc(double u) { return (u > -0.00001 && u < 0.00001) ? 1.0 : std::sin(u) / u; }

}  // namespace

std::unique_ptr<FirFilter> CreateFir(std::uint32_t taps) {
    if (taps == 0 || taps > kMaxTaps) return nullptr;
    std::unique_ptr<FirFilter> fir(new (std::nothrow) FirFilter);
    if (!fir) return nullptr;
    fir->taps_ = taps;
    try {
        fir->coefficients_.assign(taps, 0.0);
        fir->history_.assign(taps - 1 + kStretch, 0.0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return fir;
}

bool FirFilter::DesignFir() {
    const std::uint32_t t = taps_;
    omegaC_ = cutoffHz / (sampleRate * 0.5);
    designed_ = omegaC_ > 0.0 && omegaC_ < 1.0;
    if (!designed_) {
        std::fill(coefficients_.begin(), coefficients_.end(), 0.0);
        return false;
    }
    const double centre = (t - 1) / 2.0;
    for (std::uint32_t j = 0; j < t; ++j)
        coefficients_[j] = omegaC_ * Sinc(omegaC_ * (j - centre) * std::numbers::pi);
    // Hann window without its zero end points; an odd filter keeps its middle weight at 1.
    for (std::uint32_t j = 0; j < t / 2; ++j) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (j + 1) / (t + 1));
        coefficients_[j] *= w;
        coefficients_[t - 1 - j] *= w;
    }
    // The windowed sinc alone passes a steady level at the sum of its weights, which falls well
    // below 1 when the filter is short against the cut-off period (0.81 for 100 taps at 1 kHz and
    // 102.4 kHz): every figure relative to the mean would be skewed by it.
    double sum = 0.0;
    for (const double h : coefficients_) sum += h;
    designed_ = sum > 0.0;
    for (double& h : coefficients_) h = designed_ ? h / sum : 0.0;
    return designed_;
}

double FirFilter::GainAt(double hz) const {
    const double omega = 2.0 * std::numbers::pi * hz / sampleRate;
    double re = 0.0;
    double im = 0.0;
    for (std::uint32_t k = 0; k < taps_; ++k) {
        re += coefficients_[k] * std::cos(omega * k);
        im -= coefficients_[k] * std::sin(omega * k);
    }
    return std::sqrt(re * re + im * im);
}

void FirFilter::ApplyFir(std::span<const float> input, std::span<float> output) {
    const std::uint32_t t = taps_;
    const std::size_t count = std::min(input.size(), output.size());
    std::fill_n(history_.begin(), t - 1, 0.0);
    for (std::size_t start = 0; start < count; start += kStretch) {
        const auto len = static_cast<std::uint32_t>(std::min<std::size_t>(kStretch, count - start));
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(start), len, history_.begin() + (t - 1));
        Convolve(coefficients_.data(), t, history_.data(), output.data() + start, len);
        // The last taps-1 inputs become the history of the next stretch.
        std::copy(history_.begin() + len, history_.begin() + len + (t - 1), history_.begin());
    }
}

}  // namespace quavix
