/// @brief Short-term flicker severity PstLM of a light signal, by the flickermeter's filter chain.
#pragma once

#include <array>
#include <cstddef>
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

/// One section of a cascade, of the given order, coefficients as in IirCoefficients.
template <std::size_t Order>
struct IirSection {
    std::array<double, Order + 1> b{};
    std::array<double, Order + 1> a{};
};

/// The eye-brain model as a cascade of first- and second-order sections. Above a few kilohertz the
/// poles of the low-pass and the weighting crowd near z = 1, where a polynomial of their whole
/// order cannot place them within the precision of a double, and the filters go wrong or unstable.
struct PstSections {
    IirSection<1> highPass;
    std::array<IirSection<2>, 3> lowPass;    ///< the Butterworth's three pole pairs
    std::array<IirSection<2>, 2> weighting;  ///< its complex pole pair, then its two real poles
    IirSection<1> smoothing;
};

inline constexpr std::uint32_t kPstRate = 4096;
inline constexpr std::uint32_t kMinPstRate = 2000;
inline constexpr std::uint32_t kMaxPstRate = 262144;
inline constexpr double kPstScale = 1101603.155420234;
inline constexpr std::uint32_t kPstSettlingSeconds = 20;

/// Whether PstLM is computed at fs: from 2000 Hz up to the highest rate at which the designed
/// sections are known to hold their precision.
constexpr bool PstRateServed(std::uint32_t fs) { return fs >= kMinPstRate && fs <= kMaxPstRate; }

/// The coefficient set that defines PstLM at 4096 Hz.
const PstFilters& BindingPstFilters();
/// The same prototypes by the bilinear transform at another rate, section by section: corners
/// pre-warped for the high-pass, the Butterworth and the smoothing, the weighting from its analogue
/// form directly.
PstSections DesignPstSections(double sampleRate);

/// PstLM of x (volts) sampled at fs: by the binding set at 4096 Hz, by the designed sections at the
/// other rates served. None for a rate not served, a mean that is not positive, a signal not longer
/// than the 20-second settling time, a signal whose sensation is not finite, or when its working
/// memory is not there.
std::optional<double> ComputePstLM(std::span<const float> x, std::uint32_t fs);
/// PstLM from the instantaneous flicker sensation after settling: the values are classified into
/// 10000 classes between their extremes and reduced by the percentile formula; none when empty.
std::optional<double> PstFromInstantaneous(std::span<const double> pinst);

}  // namespace quavix
