/// @brief A USB device for libusb under umockdev: its sysfs entry, and a usbfs behind its device
/// node that answers libusb's ioctls as the kernel would.
#pragma once

#include "device/libusb/libusb_bridge.h"
#include "device/simulation/simulated_meter.h"

#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quavix {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kMockBulkOut = 0x02;
inline constexpr std::uint8_t kMockBulkIn = 0x82;

/// Serves the device's string descriptors (the serial number only) and its bulk pipes. Without a
/// meter, bulk OUT data is kept and bulk IN requests wait until the test sends packets. With a
/// meter, what the host writes goes to the meter and reads take what the meter has to send; a
/// read asking for more waits for it, and a transfer the meter fails stalls. The ioctls arrive
/// on umockdev's worker thread, from this process or from a child started in its environment.
/// The device leaves the testbed with this object.
class MockUsbDevice {
public:
    struct Packet {
        Bytes data;
        bool stall = false;
    };

    /// The device is the only one on its bus.
    MockUsbDevice(UMockdevTestbed* testbed, int bus, UsbId id, std::string serial,
                  std::shared_ptr<SimulatedMeter> meter = nullptr);
    ~MockUsbDevice();

    MockUsbDevice(const MockUsbDevice&) = delete;
    MockUsbDevice& operator=(const MockUsbDevice&) = delete;

    const std::string& serial() const { return serial_; }
    const std::string& syspath() const { return syspath_; }

    void Send(std::vector<Packet> packets);
    Bytes Received() const;
    std::optional<unsigned> ClaimedInterface() const;
    /// True once a bulk IN request is waiting for data. The bound only ends a broken run.
    bool AwaitPendingRead();

private:
    using Data = GPtr<UMockdevIoctlData>;

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    bool Handle(UMockdevIoctlClient* client);
    bool Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    void AnswerControl(usbdevfs_urb& urb) const;
    void TakeOut(usbdevfs_urb& urb);
    void Deliver();
    bool Reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    bool Discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg);

    UMockdevTestbed* const testbed_;
    const std::string serial_;
    const std::shared_ptr<SimulatedMeter> meter_;
    std::string devname_;
    std::string syspath_;
    GPtr<UMockdevIoctlBase> handler_;
    mutable std::mutex mutex_;
    std::condition_variable readPending_;
    std::optional<unsigned> claimed_;
    Bytes received_;
    std::deque<Packet> packets_;
    std::deque<Data> pendingIn_;
    std::deque<Data> completed_;
};

}  // namespace quavix
