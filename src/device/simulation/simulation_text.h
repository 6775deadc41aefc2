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
};

/// Terms separated by ";": "dc=V" the steady level in volts, "sine=HZ:V" a sine of that peak
/// amplitude, "rect=HZ:DUTY:V" a rectangular wave of that duty cycle and peak-to-peak volts,
/// "noise=V" seeded noise of that RMS, "unplug=S" the meter pulled out S seconds after it was
/// plugged in, "shutter=0" a meter without a shutter (a TX4-A) instead of one with (a TX4-AX,
/// "shutter=1"). An empty text is a steady 1.0 V with 20 mV of 100 Hz ripple. Everything else is
/// the default simulated meter.
ParsedSimulation ParseSimulation(std::string_view spec);

}  // namespace quavix
