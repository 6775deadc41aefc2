/// @brief Amplitude spectrum of a block from FFTW's real transform, its fundamental and peaks.
#include "analysis/spectrum_fft.h"

#include "analysis/limits.h"

#include <bit>
#include <cmath>
#include <new>

namespace quavix {

std::unique_ptr<SpectrumFft> CreateFft(std::uint32_t sampleCount) {
    if (sampleCount < SpectrumFft::kMinSampleCount || sampleCount > kMaxSampleCount) return nullptr;
    std::unique_ptr<SpectrumFft> fft(new (std::nothrow) SpectrumFft);
    if (!fft) return nullptr;
    const std::uint32_t m = std::bit_floor(sampleCount);
    fft->sampleCount_ = sampleCount;
    fft->fftSize_ = m;
    try {
        fft->frequencyAxis_.assign(m, 0.0f);
        fft->amplitude_.assign(m, 0.0f);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    fft->transform_ = CreateRealTransform(m);
    if (!fft->transform_) return nullptr;
    return fft;
}

void SpectrumFft::SetFftRate(std::uint32_t sampleRate) {
    sampleRate_ = sampleRate;
    binWidth_ = static_cast<float>(static_cast<long double>(sampleRate) / fftSize_);
    for (std::uint32_t k = 0; k < fftSize_; ++k)
        frequencyAxis_[k] = static_cast<float>(static_cast<double>(k) * binWidth_);
}

namespace {

// |X[k]| × scale for the complex bins in (re, im) pairs, in double precision so that neither the
// squares of large amplitudes overflow nor those of small ones vanish. The loop is vectorised
// (the file is built without errno for sqrt, which nothing here reads).
void Magnitudes(const float* __restrict__ bins, float* __restrict__ amplitude, std::uint32_t count,
                float scale) {
    for (std::uint32_t k = 0; k < count; ++k) {
        const double re = bins[2 * k];
        const double im = bins[2 * k + 1];
        amplitude[k] = static_cast<float>(std::sqrt(re * re + im * im) * scale);
    }
}

}  // namespace

std::uint32_t SpectrumFft::RunFft(std::span<const float> signal) {
    const std::uint32_t m = fftSize_;
    if (signal.size() < m) return 0;
    const std::span<const float> bins = transform_->Transform(signal);
    Magnitudes(bins.data(), amplitude_.data(), m / 2, 2.0f / static_cast<float>(m));
    // X[0] is real: the sum of the block.
    amplitude_[0] = static_cast<float>(std::fabs(static_cast<double>(bins[0])) * (1.0f / static_cast<float>(m)));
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
