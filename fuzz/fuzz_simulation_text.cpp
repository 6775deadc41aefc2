/// @brief Fuzzes the --simulate text, and plugs in the meter it describes.
#include "device/simulation/simulated_bridge.h"
#include "device/simulation/simulation_text.h"
#include "device/virtual_clock.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = quavix::ParseSimulation(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.meter) return 0;
    quavix::VirtualClock clock;
    quavix::SimulatedBridge bridge(clock);
    bridge.Attach(*parsed.meter);
    std::uint32_t count = 0;
    bridge.GetNumDevices(count);
    return 0;
}
