/// @brief What a simulated meter's spectrometer sees: a phosphor-converted white LED unless the
/// simulation names another lamp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quavix {

/// The illuminance every simulated lamp is scaled to.
inline constexpr double kSimulatedLampLux = 500.0;
inline constexpr double kDefaultLedKelvin = 4000.0;
/// The colour temperatures the LED model reaches on the Planckian locus.
inline constexpr double kMinLedKelvin = 1800.0;
inline constexpr double kMaxLedKelvin = 10000.0;

/// A lamp sampled at `count` whole nanometres from `startNm`, in mW/(m²·nm).
using LampSamples = std::vector<float>;

/// A white LED of 4000 K at 500 lx.
LampSamples DefaultLampSpectrum(double startNm, int count);

struct NamedLamp {
    bool named = false;   ///< the text has the form of a lamp's name
    LampSamples samples;  ///< the lamp at 500 lx; empty when the name's number is out of range
    std::string problem;  ///< why a named lamp has no samples
};

/// "led:K" a phosphor-converted white LED (a blue chip, a yellow-green and a red phosphor, as
/// Gaussian bands mixed to lie on the Planckian locus) of 1800-10000 K, "planck:K" a Planckian
/// radiator of 1000-25000 K, "daylight:K" CIE daylight of 4000-25000 K, "F1" … "F12" the CIE
/// fluorescent illuminants.
NamedLamp NamedLampSpectrum(std::string_view name, double startNm, int count);

}  // namespace quavix
