/// @brief A USB bridge whose meters are simulated: they can be plugged in and out at any moment.
#pragma once

#include "device/device_clock.h"
#include "device/simulation/simulated_meter.h"
#include "device/usb_bridge.h"

#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace quavix {

class SimulatedBridge final : public UsbBridge {
public:
    explicit SimulatedBridge(DeviceClock& clock) : clock_(clock) {}

    /// Plugs in a meter; it is reported after the meters already attached.
    std::shared_ptr<SimulatedMeter> Attach(SimulatedMeterConfig config);
    /// Pulls a meter out: it is no longer counted and its open handle stops working.
    bool Detach(std::string_view bridgeSerial);
    /// While set, counting the meters fails (a bridge library in trouble).
    void SetCountFails(bool fails);
    /// Handles opened and not yet closed, whether or not their meter is still attached.
    std::size_t OpenHandleCount();

    int GetNumDevices(std::uint32_t& count) override;
    int GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer,
                         std::uint32_t option) override;
    int Open(std::uint32_t index, BridgeHandle& handle) override;
    int Close(BridgeHandle handle) override;
    int Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead) override;
    int Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& bytesWritten) override;
    int SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    int GetTimeouts(std::uint32_t& readMs, std::uint32_t& writeMs) override;

private:
    std::shared_ptr<SimulatedMeter> AttachedAt(std::uint32_t index);
    std::shared_ptr<SimulatedMeter> OpenMeter(BridgeHandle handle);

    DeviceClock& clock_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<SimulatedMeter>> attached_;
    std::map<BridgeHandle, std::shared_ptr<SimulatedMeter>> open_;
    BridgeHandle nextHandle_ = 1;
    bool countFails_ = false;
    std::uint32_t readTimeoutMs_ = 0;
    std::uint32_t writeTimeoutMs_ = 0;
};

}  // namespace quavix
