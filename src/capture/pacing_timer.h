/// @brief A periodic tick that paces continuous capture.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace quavix {

class PacingTimer {
public:
    virtual ~PacingTimer() = default;
    /// Calls `tick` one period from now and every period after, on a thread of the timer's own.
    virtual void Start(std::function<void()> tick) = 0;
    /// No tick runs once Stop has returned.
    virtual void Stop() = 0;
};

/// A timer on the steady clock.
std::unique_ptr<PacingTimer> CreatePeriodicTimer(std::chrono::milliseconds period);

}  // namespace quavix
