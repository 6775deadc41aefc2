/// @brief A periodic tick on the steady clock, from a thread of its own.
#include "capture/pacing_timer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace quavix {

namespace {

// Ticks fall at fixed steps from the moment Start was called, on one thread per Start.
class PeriodicTimer final : public PacingTimer {
public:
    explicit PeriodicTimer(std::chrono::milliseconds period) : period_(period) {}
    ~PeriodicTimer() override { Stop(); }

    // Stop first joins any earlier tick thread, so at most one runs, and the flag is lowered
    // before the new thread exists.
    void Start(std::function<void()> tick) override {
        Stop();
        stopping_ = false;
        thread_ = std::thread([this, tick = std::move(tick)] {
            // Each deadline is one period after the previous deadline rather than after the
            // previous tick. A tick that outlasts its period therefore makes the next wait return
            // at once, and the missed ticks are caught up.
            auto next = std::chrono::steady_clock::now() + period_;
            std::unique_lock lock(mutex_);
            while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
                // The lock is released while tick runs, so Stop can raise the flag without waiting
                // on the lock; it then joins the thread.
                lock.unlock();
                tick();
                lock.lock();
                next += period_;
            }
        });
    }

    void Stop() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // Joining is what guarantees that no tick runs after Stop returns.
        if (thread_.joinable()) thread_.join();
    }

private:
    const std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<PacingTimer> CreatePeriodicTimer(std::chrono::milliseconds period) {
    return std::make_unique<PeriodicTimer>(period);
}

}  // namespace quavix
