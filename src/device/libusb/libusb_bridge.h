/// @brief UsbBridge on libusb: meters found by USB vendor/product ID, spoken to over interface 0's bulk pipes.
#pragma once

#include "device/usb_bridge.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

struct libusb_context;
struct libusb_device;

namespace quavix {

struct UsbId {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;

    friend bool operator==(const UsbId&, const UsbId&) = default;
};

/// The vendor:product pairs a meter enumerates with when nothing else is configured.
std::vector<UsbId> DefaultUsbIds();

/// Reads "vvvv:pppp": one to four hexadecimal digits (either case) on each side of the colon,
/// nothing before or after. Anything else gives no value.
std::optional<UsbId> ParseUsbId(std::string_view text);

/// The meters are the attached devices whose vendor:product is in the list, in libusb's order.
/// Failures return the (negative) libusb error code. A Read or Write must finish within its limit
/// as a whole. All calls may come from several threads at once, and transfers on different
/// handles run concurrently.
class LibusbBridge final : public UsbBridge {
public:
    static constexpr std::uint32_t kSerialString = 0;

    /// Null when libusb cannot start.
    static std::unique_ptr<LibusbBridge> Create(std::vector<UsbId> ids);
    ~LibusbBridge() override;

    int GetNumDevices(std::uint32_t& count) override;
    /// Only option kSerialString is supported. Opens the meter for the moment unless it is open already.
    int GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer,
                         std::uint32_t option) override;
    /// Claims interface 0, detaching a kernel driver where libusb can, and uses the first bulk
    /// IN and first bulk OUT endpoint of its first alternate setting.
    int Open(std::uint32_t index, BridgeHandle& handle) override;
    /// The meter is released at once, or when a transfer still running on it ends.
    int Close(BridgeHandle handle) override;
    /// bytesRead counts what arrived, also when the read fails.
    int Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead,
             std::uint32_t timeoutMs) override;
    int Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& bytesWritten,
              std::uint32_t timeoutMs) override;

private:
    struct ContextExit {
        void operator()(libusb_context* context) const;
    };
    using Context = std::unique_ptr<libusb_context, ContextExit>;
    struct OpenMeter;

    LibusbBridge(Context context, std::vector<UsbId> ids);

    std::shared_ptr<OpenMeter> Opened(BridgeHandle handle);
    std::shared_ptr<OpenMeter> Opened(const libusb_device* device);

    // Declared first so that it is destroyed last, after every handle is closed.
    Context context_;
    const std::vector<UsbId> ids_;
    // Held only to look meters up, never during a transfer.
    std::mutex openMutex_;
    std::map<BridgeHandle, std::shared_ptr<OpenMeter>> open_;
    BridgeHandle nextHandle_ = 1;
};

}  // namespace quavix
