/// @brief The light a simulated meter sees: a steady level with sine, rectangular and noise parts.
#include "device/simulation/light_source.h"

#include <cmath>
#include <numbers>

namespace quavix {

double LightSource::VoltsAt(double t) const {
    double v = dcVolts;
    for (const Sine& s : sines) v += s.amplitudeVolts * std::sin(2.0 * std::numbers::pi * s.frequencyHz * t);
    for (const Rect& r : rects) {
        const double phase = t * r.frequencyHz - std::floor(t * r.frequencyHz);
        v += phase < r.duty ? r.depthVolts * (1.0 - r.duty) : -r.depthVolts * r.duty;
    }
    return v;
}

}  // namespace quavix
