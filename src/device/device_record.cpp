/// @brief One open meter: its link, protocol state, identity, calibration and flicker sampler.
#include "device/device_record.h"

#include <random>

namespace quavix {

DeviceRecord::DeviceRecord(UsbTransport& link, DeviceClock& waits) : transport(link), clock(waits) {
    // A fresh pseudo-random sequence number per request; the meter only echoes it.
    nextSequence = [engine = std::minstd_rand(std::random_device{}())]() mutable {
        return static_cast<std::uint16_t>(engine() & 0x7FFF);
    };
}

}  // namespace quavix
