// Simulated time, as VirtualClock, that a test can stop at a chosen moment: a thread that waits
// on the clock once that moment has come stays in its wait until the test lets it go. So a test
// can act while a worker is at a known point of a long operation, whatever the machine's speed.
#pragma once

#include "device/device_clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quavix::testing {

class GatedClock final : public DeviceClock {
public:
    std::chrono::nanoseconds Now() override { return std::chrono::nanoseconds(now_.load()); }
    void Wait(std::chrono::nanoseconds duration) override {
        {
            std::unique_lock lock(mutex_);
            if (Now() >= stopAt_) {
                ++stopped_;
                gate_.wait(lock, [&] { return Now() < stopAt_; });
                --stopped_;
            }
        }
        now_ += duration.count();
        std::this_thread::yield();
    }

    /// Waits that begin at `moment` or later stop until Go.
    void StopAt(std::chrono::nanoseconds moment) {
        std::lock_guard lock(mutex_);
        stopAt_ = moment;
    }
    void Go() {
        {
            std::lock_guard lock(mutex_);
            stopAt_ = std::chrono::nanoseconds::max();
        }
        gate_.notify_all();
    }
    /// Whether a thread is stopped in a wait.
    bool Stopped() {
        std::lock_guard lock(mutex_);
        return stopped_ > 0;
    }

private:
    std::atomic<std::int64_t> now_{0};
    std::mutex mutex_;
    std::condition_variable gate_;
    std::chrono::nanoseconds stopAt_ = std::chrono::nanoseconds::max();
    int stopped_ = 0;
};

}  // namespace quavix::testing
