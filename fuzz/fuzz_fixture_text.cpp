/// @brief Fuzzes the parser of the fixture information file stored in TX6-K meters.
#include "device/device_identity.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quavix::ParseFixtureText(std::span<const std::uint8_t>(data, size));
    return 0;
}
