// One simulated meter on a simulated bridge in simulated time, with a device record opened on it.
#pragma once

#include "device/device_identity.h"
#include "device/device_protocol.h"
#include "device/device_record.h"
#include "device/meter_operations.h"
#include "device/simulation/simulated_bridge.h"
#include "device/usb_transport.h"
#include "device/virtual_clock.h"

#include <algorithm>

namespace quavix::testing {

struct SimulatedLink {
    explicit SimulatedLink(SimulatedMeterConfig config = {}) : meter(bridge.Attach(std::move(config))) {
        transport.Open(record.bridgeHandle, 0);
    }

    /// What the device list does with a meter it finds: first queries, identity, sampler, calibration.
    bool Open() {
        if (!Ping(record) || !QueryProtocolVersion(record) || !ReadConfig(record) || !ReadDeviceInfo(record))
            return false;
        IdentifyDevice(record);
        BindSampler(record);
        ReadCalibration(record);
        return true;
    }

    /// How many requests with this wire code the meter received.
    std::size_t Sent(std::uint16_t code) const {
        const auto codes = meter->ReceivedCodes();
        return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
    }

    VirtualClock clock;
    SimulatedBridge bridge{clock};
    UsbTransport transport{bridge};
    std::shared_ptr<SimulatedMeter> meter;
    DeviceRecord record{transport, clock};
};

}  // namespace quavix::testing
