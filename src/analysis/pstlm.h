/// @brief Short-term flicker severity PstLM of a light signal, by the flickermeter's filter chain.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quavix {

/// y[i] = Σ b[j]·x[i-j] - Σ a[j]·y[i-j] (j ≥ 1), a[0] = 1, starting at rest.
struct IirCoefficients {
    std::vector<double> b;
    std::vector<double> a;
};

/// The eye-brain model: high-pass at 0.05 Hz, sixth-order Butterworth low-pass at 35 Hz, the
/// flicker weighting, and the 0.3 s smoothing.
struct PstFilters {
    IirCoefficients highPass;
    IirCoefficients lowPass;
    IirCoefficients weighting;
    IirCoefficients smoothing;
};

inline constexpr std::uint32_t kPstRate = 4096;
inline constexpr std::uint32_t kMinPstRate = 2000;
inline constexpr double kPstScale = 1101603.155420234;
inline constexpr std::uint32_t kPstSettlingSeconds = 20;

/// The coefficient set that defines PstLM at 4096 Hz.
const PstFilters& BindingPstFilters();
/// The same prototypes by the bilinear transform at another rate: corners pre-warped for the
/// high-pass, the Butterworth and the smoothing, the weighting from its analogue form directly.
PstFilters DesignPstFilters(double sampleRate);

/// PstLM of x (volts) sampled at fs; none for fs below 2000 Hz, a mean that is not positive, a
/// signal not longer than the 20-second settling time, or when its working memory is not there.
std::optional<double> ComputePstLM(std::span<const float> x, std::uint32_t fs);
/// PstLM from the instantaneous flicker sensation after settling: the values are classified into
/// 10000 classes between their extremes and reduced by the percentile formula; none when empty.
std::optional<double> PstFromInstantaneous(std::span<const double> pinst);

}  // namespace quavix
