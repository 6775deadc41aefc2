/// @brief The light a simulated meter sees: a steady level with sine, rectangular and noise parts.
#pragma once

#include <cstdint>
#include <vector>

namespace quavix {

struct LightSource {
    struct Sine {
        double frequencyHz;
        double amplitudeVolts;  ///< peak
    };
    /// A rectangular wave of peak-to-peak `depthVolts` around the level (its mean is 0): high for
    /// the fraction `duty` of each period.
    struct Rect {
        double frequencyHz;
        double duty;
        double depthVolts;
    };

    double dcVolts = 1.0;
    std::vector<Sine> sines;
    std::vector<Rect> rects;
    double noiseRmsVolts = 0.0;
    std::uint32_t noiseSeed = 1;

    /// The noiseless level at time t (seconds), in volts as the most sensitive range sees it.
    double VoltsAt(double t) const;
};

}  // namespace quavix
