/// @brief Simulated time: waits return at once and move the clock on by their length.
#pragma once

#include "device/device_clock.h"

#include <atomic>
#include <thread>

namespace quavix {

/// Shared by the code under test and the simulated meters, so that a meter that works for three
/// minutes of its time finishes after three minutes of waits, without three minutes passing.
class VirtualClock final : public DeviceClock {
public:
    std::chrono::nanoseconds Now() override { return std::chrono::nanoseconds(now_.load()); }
    void Wait(std::chrono::nanoseconds duration) override {
        now_ += duration.count();
        std::this_thread::yield();
    }
    void Advance(std::chrono::nanoseconds duration) { now_ += duration.count(); }

private:
    std::atomic<std::int64_t> now_{0};
};

}  // namespace quavix
