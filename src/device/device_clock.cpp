/// @brief The real-time clock of the device layer.
#include "device/device_clock.h"

#include <thread>

namespace quavix {

namespace {

class SteadyClock final : public DeviceClock {
public:
    std::chrono::nanoseconds Now() override { return std::chrono::steady_clock::now().time_since_epoch(); }
    // Linux sleeps keep sub-millisecond polling pauses close to their length, so the pauses sleep
    // instead of spinning a core while a meter works.
    void Wait(std::chrono::nanoseconds duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

DeviceClock& SteadyDeviceClock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace quavix
