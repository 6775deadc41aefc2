// A pacing timer that ticks only when the test fires it.
#pragma once

#include "capture/pacing_timer.h"

#include <functional>
#include <mutex>

namespace quavix::testing {

class ManualTimer final : public PacingTimer {
public:
    void Start(std::function<void()> tick) override {
        std::lock_guard lock(mutex_);
        tick_ = std::move(tick);
    }
    void Stop() override {
        std::lock_guard lock(mutex_);
        tick_ = nullptr;
    }
    /// Ticks once; false when the timer is not running.
    bool Fire() {
        std::lock_guard lock(mutex_);
        if (tick_) tick_();
        return static_cast<bool>(tick_);
    }
    bool active() {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(tick_);
    }

private:
    std::mutex mutex_;
    std::function<void()> tick_;
};

}  // namespace quavix::testing
