/// @brief Windowed-sinc FIR low-pass and its direct-form convolution.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quavix {

class FirFilter {
public:
    double cutoffHz = 0.0;
    double sampleRate = 0.0;

    std::uint32_t taps() const { return taps_; }
    double omegaC() const { return omegaC_; }
    std::span<const double> coefficients() const { return coefficients_; }

    /// Computes omegaC from cutoffHz and sampleRate and the Hann-windowed sinc coefficients,
    /// scaled so that they sum to 1: the filter passes a steady level unchanged. False, with every
    /// coefficient 0, unless 0 < cutoffHz < sampleRate / 2: no low-pass has its edge anywhere else.
    bool DesignFir();
    /// Whether the last DesignFir made a low-pass.
    bool designed() const { return designed_; }
    /// The magnitude of the frequency response at `hz`, 1 at 0 Hz for a designed filter.
    double GainAt(double hz) const;
    /// Filters min(input.size(), output.size()) samples, starting from an empty delay line.
    void ApplyFir(std::span<const float> input, std::span<float> output);

private:
    friend std::unique_ptr<FirFilter> CreateFir(std::uint32_t taps);
    FirFilter() = default;

    std::uint32_t taps_ = 0;
    double omegaC_ = 0.0;
    bool designed_ = false;
    std::vector<double> coefficients_;
    // Widened inputs of one stretch of the block, preceded by the taps-1 inputs before it.
    std::vector<double> history_;
};

/// None for 0 taps, more than kMaxTaps, or when the buffers cannot be allocated.
std::unique_ptr<FirFilter> CreateFir(std::uint32_t taps);

}  // namespace quavix
