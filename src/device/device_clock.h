/// @brief Time source and waits of the device layer: the steady clock, or simulated time in tests.
#pragma once

#include <chrono>

namespace quavix {

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    /// Monotonic time since an arbitrary origin.
    virtual std::chrono::nanoseconds Now() = 0;
    /// Pauses the calling thread (polling pauses, retry delays, settling of the shutter).
    virtual void Wait(std::chrono::nanoseconds duration) = 0;
};

/// The process-wide real-time clock.
DeviceClock& SteadyDeviceClock();

}  // namespace quavix
