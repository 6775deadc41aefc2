/// @brief The measurement settings the workspace reads from its controls.
#pragma once

#include <cstdint>

namespace quavix {

struct MeasurementSettings {
    std::uint32_t sampleRate = 32768;   ///< hertz
    std::uint32_t sampleCount = 16384;  ///< samples per capture
    int gainIndex = 0;                  ///< 0-3, shown 1-4
    bool autoGain = true;
    bool firEnabled = false;
    int firCutoff = 1000;               ///< whole hertz
    std::uint32_t filterLength = 100;   ///< taps, always 100
};

}  // namespace quavix
