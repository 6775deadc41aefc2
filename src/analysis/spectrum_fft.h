/// @brief Fixed-size FFT giving the single-sided amplitude spectrum of a block.
#pragma once

#include "analysis/real_transform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quavix {

/// Strongest spectral bin above 0 and its frequency.
struct Fundamental {
    int bin = -1;
    float frequencyHz = 0.0f;
};

/// Transforms the first M = 2^floor(log2 N) samples of a block, without window and without
/// removing the mean: bin 0 is the mean level (its magnitude), every other bin the peak amplitude of
/// a sinusoid.
class SpectrumFft {
public:
    /// Smallest accepted sample count: the fundamental search needs a bin above 0 and below M/2.
    static constexpr std::uint32_t kMinSampleCount = 4;

    std::uint32_t sampleCount() const { return sampleCount_; }
    std::uint32_t fftSize() const { return fftSize_; }
    std::uint32_t sampleRate() const { return sampleRate_; }
    float binWidth() const { return binWidth_; }
    /// M entries: k × binWidth.
    std::span<const float> frequencyAxis() const { return frequencyAxis_; }
    /// M entries; bins M/2 and above are 0.
    std::span<const float> amplitude() const { return amplitude_; }

    void SetFftRate(std::uint32_t sampleRate);
    /// Transforms signal[0…M-1] and fills the amplitudes. Returns M/2, or 0 (nothing changed)
    /// when the signal holds fewer than M samples.
    std::uint32_t RunFft(std::span<const float> signal);
    Fundamental FindFundamental() const;
    /// Takes over the frequency axis and amplitudes of a spectrum of the same size; false (and
    /// nothing copied) when the sizes differ.
    bool CopySpectrum(const SpectrumFft& other);
    /// Fills list (n = list.size() slots) with the n strongest bins, slot n-1 the strongest,
    /// -1 for empty slots, which are always the lowest.
    void FindPeaks(std::span<int> list) const;

private:
    friend std::unique_ptr<SpectrumFft> CreateFft(std::uint32_t sampleCount);
    SpectrumFft() = default;

    std::uint32_t sampleCount_ = 0;
    std::uint32_t fftSize_ = 0;
    std::uint32_t sampleRate_ = 0;
    float binWidth_ = 0.0f;
    std::vector<float> frequencyAxis_;
    std::vector<float> amplitude_;
    std::unique_ptr<RealTransform> transform_;
};

/// None when N < kMinSampleCount or N > kMaxSampleCount, or the transform cannot be allocated or planned.
std::unique_ptr<SpectrumFft> CreateFft(std::uint32_t sampleCount);

}  // namespace quavix
