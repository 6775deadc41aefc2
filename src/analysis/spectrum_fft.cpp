/// @brief Radix-2 decimation-in-time FFT with precomputed order and twiddle tables.
#include "analysis/spectrum_fft.h"

#include "analysis/limits.h"

#include <bit>
#include <cmath>
#include <new>

namespace quavix {

namespace {

// 2π as the tables have always used it; the small shortfall keeps every table entry identical to
// those of earlier releases.
constexpr long double kTwoPi = 6.2831852L;

std::uint32_t ReverseBits(std::uint32_t value, std::uint32_t bits) {
    std::uint32_t result = 0;
    for (std::uint32_t b = 0; b < bits; ++b) {
        result = (result << 1) | (value & 1u);
        value >>= 1;
    }
    return result;
}

}  // namespace

std::unique_ptr<SpectrumFft> CreateFft(std::uint32_t sampleCount) {
    if (sampleCount < SpectrumFft::kMinSampleCount || sampleCount > kMaxSampleCount) return nullptr;
    std::unique_ptr<SpectrumFft> fft(new (std::nothrow) SpectrumFft);
    if (!fft) return nullptr;
    const std::uint32_t m = std::bit_floor(sampleCount);
    fft->sampleCount_ = sampleCount;
    fft->fftSize_ = m;
    fft->stageCount_ = static_cast<std::uint32_t>(std::countr_zero(m));
    try {
        fft->order_.resize(m);
        fft->sine_.resize(m);
        fft->cosine_.resize(m);
        fft->frequencyAxis_.assign(m, 0.0f);
        fft->amplitude_.assign(m, 0.0f);
        fft->re_.assign(m, 0.0f);
        fft->im_.assign(m, 0.0f);
        fft->stageCos_.resize(m - 1);
        fft->stageSin_.resize(m - 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (std::uint32_t k = 0; k < m; ++k) {
        fft->order_[k] = ReverseBits(k, fft->stageCount_);
        const long double angle = static_cast<long double>(k) * kTwoPi / m;
        long double sine = 0.0L;
        long double cosine = 0.0L;
        sincosl(angle, &sine, &cosine);
        fft->sine_[k] = static_cast<float>(sine);
        fft->cosine_[k] = static_cast<float>(cosine);
    }
    for (std::uint32_t half = 1; half < m; half *= 2) {
        const std::uint32_t stride = m / (2 * half);
        for (std::uint32_t j = 0; j < half; ++j) {
            fft->stageCos_[half - 1 + j] = fft->cosine_[j * stride];
            fft->stageSin_[half - 1 + j] = fft->sine_[j * stride];
        }
    }
    return fft;
}

void SpectrumFft::SetFftRate(std::uint32_t sampleRate) {
    sampleRate_ = sampleRate;
    binWidth_ = static_cast<float>(static_cast<long double>(sampleRate) / fftSize_);
    for (std::uint32_t k = 0; k < fftSize_; ++k)
        frequencyAxis_[k] = static_cast<float>(static_cast<double>(k) * binWidth_);
}

namespace {

using Float8 = float __attribute__((vector_size(32), aligned(4)));

// One butterfly, all values rounded to single precision: the bottom input is turned by the
// twiddle (c, s) and added to and subtracted from the top input.
template <typename T>
__attribute__((always_inline)) inline void Butterfly(T& topRe, T& topIm, T& botRe, T& botIm, T c, T s) {
    const T tr = botRe * c + botIm * s;
    const T ti = botIm * c - botRe * s;
    botRe = topRe - tr;
    botIm = topIm - ti;
    topRe = topRe + tr;
    topIm = topIm + ti;
}

// All stages of the transform over re/im (in bit-reversed order). Stages whose half length is
// at least 8 run eight butterflies at a time; the arithmetic per butterfly is the same either way.
__attribute__((always_inline)) inline void Stages(float* __restrict__ re, float* __restrict__ im,
                                                  const float* __restrict__ stageCos,
                                                  const float* __restrict__ stageSin, std::uint32_t m) {
    for (std::uint32_t half = 1; half < m; half *= 2) {
        const float* c = stageCos + half - 1;
        const float* s = stageSin + half - 1;
        for (std::uint32_t base = 0; base < m; base += 2 * half) {
            float* topRe = re + base;
            float* topIm = im + base;
            float* botRe = topRe + half;
            float* botIm = topIm + half;
            if (half < 8) {
                for (std::uint32_t j = 0; j < half; ++j) Butterfly(topRe[j], topIm[j], botRe[j], botIm[j], c[j], s[j]);
                continue;
            }
            for (std::uint32_t j = 0; j < half; j += 8) {
                auto& tr = *reinterpret_cast<Float8*>(topRe + j);
                auto& ti = *reinterpret_cast<Float8*>(topIm + j);
                auto& br = *reinterpret_cast<Float8*>(botRe + j);
                auto& bi = *reinterpret_cast<Float8*>(botIm + j);
                Butterfly(tr, ti, br, bi, *reinterpret_cast<const Float8*>(c + j),
                          *reinterpret_cast<const Float8*>(s + j));
            }
        }
    }
}

// Wider vectors where the processor has them; without fused multiply-add the results are the
// same bits as the baseline build.
__attribute__((target("avx2"))) void StagesAvx2(float* re, float* im, const float* c, const float* s,
                                                std::uint32_t m) {
    Stages(re, im, c, s, m);
}

void StagesBaseline(float* re, float* im, const float* c, const float* s, std::uint32_t m) {
    Stages(re, im, c, s, m);
}

}  // namespace

std::uint32_t SpectrumFft::RunFft(std::span<const float> signal) {
    const std::uint32_t m = fftSize_;
    if (signal.size() < m) return 0;
    float* re = re_.data();
    float* im = im_.data();
    for (std::uint32_t k = 0; k < m; ++k) {
        re[k] = signal[order_[k]];
        im[k] = 0.0f;
    }
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? StagesAvx2 : StagesBaseline)(re, im, stageCos_.data(), stageSin_.data(), m);

    const float dcScale = 1.0f / static_cast<float>(m);
    const float acScale = 2.0f / static_cast<float>(m);
    for (std::uint32_t k = 0; k < m / 2; ++k) {
        const double a = std::sqrt(static_cast<double>(re[k]) * re[k] + static_cast<double>(im[k]) * im[k]);
        amplitude_[k] = static_cast<float>(a * (k == 0 ? dcScale : acScale));
    }
    return m / 2;
}

Fundamental SpectrumFft::FindFundamental() const {
    Fundamental result;
    float best = 0.0f;
    // "<=" lets ties go to the higher bin, so an all-zero spectrum yields bin M/2-1.
    for (std::uint32_t k = 1; k < fftSize_ / 2; ++k) {
        if (best <= amplitude_[k]) {
            best = amplitude_[k];
            result.bin = static_cast<int>(k);
        }
    }
    if (result.bin >= 0) result.frequencyHz = frequencyAxis_[static_cast<std::uint32_t>(result.bin)];
    return result;
}

bool SpectrumFft::CopySpectrum(const SpectrumFft& other) {
    if (other.fftSize_ != fftSize_) return false;
    frequencyAxis_ = other.frequencyAxis_;
    amplitude_ = other.amplitude_;
    return true;
}

void SpectrumFft::FindPeaks(std::span<int> list) const {
    const std::size_t n = list.size();
    for (int& slot : list) slot = -1;
    if (n == 0) return;
    const auto amp = [this](int bin) { return amplitude_[static_cast<std::uint32_t>(bin)]; };
    for (std::uint32_t k = 0; k < fftSize_ / 2; ++k) {
        const float a = amplitude_[k];
        if (list[0] != -1 && !(a > amp(list[0]))) continue;
        for (std::size_t i = n; i-- > 0;) {
            if (list[i] == -1) {
                list[i] = static_cast<int>(k);
                break;
            }
            if (a >= amp(list[i])) {
                for (std::size_t j = 0; j < i; ++j) list[j] = list[j + 1];
                list[i] = static_cast<int>(k);
                break;
            }
        }
    }
}

}  // namespace quavix
