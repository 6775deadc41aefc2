/// @brief A simulated meter written as text: "dc=1.2;sine=100:0.3;rect=120:0.25:0.5;noise=0.002".
#pragma once

#include "device/simulation/simulated_meter.h"

#include <optional>
#include <string>
#include <string_view>

namespace quavix {

struct ParsedSimulation {
    std::optional<SimulatedMeterConfig> meter;
    std::string badTerm;  ///< the first term that could not be read, when meter is empty
    std::string problem;  ///< what is wrong with it, when more can be said than its text
};

/// Terms separated by ";": "dc=V" the steady level in volts, "sine=HZ:V" a sine of that peak
/// amplitude, "rect=HZ:DUTY:V" a rectangular wave of that duty cycle and peak-to-peak volts,
/// "noise=V" seeded noise of that RMS, "unplug=S" the meter pulled out S seconds after it was
/// plugged in, "shutter=0" a meter without a shutter (a TX4-A) instead of one with (a TX4-AX,
/// "shutter=1"), "spectrum=LAMP" what its spectrometer sees instead of a 4000 K white LED at 500 lx:
/// a lamp NamedLampSpectrum knows ("led:2700", "planck:3000", "daylight:6500", "F11"), or else a
/// spectrum file (ReadSpectrumFile; its values as they are, in mW/(m²·nm)). An empty text is a
/// steady 1.0 V with 20 mV of 100 Hz ripple. Everything else is the default simulated meter.
ParsedSimulation ParseSimulation(std::string_view spec);

}  // namespace quavix
