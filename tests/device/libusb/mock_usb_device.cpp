/// @brief A USB device for libusb under umockdev (see mock_usb_device.h).
#include "mock_usb_device.h"

#include <gtest/gtest.h>
#include <linux/ioctl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace quavix {
namespace {

// The string index the mock serves the serial under; AnswerControl answers requests for exactly
// this index.
constexpr std::uint8_t kSerialIndex = 3;

// Together with High, this splits a 16-bit ID into little-endian bytes. For example, 0xEA61 gives
// Low 0x61 and High 0xEA.
std::uint8_t Low(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t High(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }

// What the kernel shows in sysfs: device descriptor and the one configuration. Interface 0 has an
// interrupt endpoint ahead of its bulk pair, so that only a search for bulk endpoints finds them.
std::string DescriptorsHex(UsbId id) {
    const Bytes bytes = {
        0x12, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, Low(id.vendor), High(id.vendor), Low(id.product),
        High(id.product), 0x00, 0x01, 0x01, 0x02, kSerialIndex, 0x01,
        0x09, 0x02, 39, 0x00, 0x01, 0x01, 0x00, 0x80, 0x32,
        0x09, 0x04, 0x00, 0x00, 0x03, 0xFF, 0x00, 0x00, 0x02,
        0x07, 0x05, 0x83, 0x03, 0x08, 0x00, 0x0A,
        0x07, 0x05, kMockBulkOut, 0x02, 0x40, 0x00, 0x00,
        0x07, 0x05, kMockBulkIn, 0x02, 0x40, 0x00, 0x00,
    };
    // Writes each byte as two upper-case hex digits. The three-character buffer leaves room for
    // snprintf's terminating NUL.
    std::string hex;
    for (const std::uint8_t byte : bytes) {
        std::array<char, 3> digits{};
        std::snprintf(digits.data(), digits.size(), "%02X", byte);
        hex += digits.data();
    }
    return hex;
}

// Builds a string descriptor with one 16-bit little-endian code unit per character. For example,
// "Q0000001" has 8 characters and gives a length byte of 18.
Bytes StringDescriptor(const std::string& text) {
    Bytes descriptor = {static_cast<std::uint8_t>(2 + 2 * text.size()), 0x03};
    for (const char c : text) {
        descriptor.push_back(static_cast<std::uint8_t>(c));
        descriptor.push_back(0);
    }
    return descriptor;
}

// A zero error completes the ioctl with 0. Anything else completes it with -1 and the error as
// errno. Returning true marks the request as handled here.
bool Finish(UMockdevIoctlClient* client, int error) {
    umockdev_ioctl_client_complete(client, error == 0 ? 0 : -1, error);
    return true;
}

// Views the resolved bytes as the client's URB. Later writes to actual_length and status land in
// that copy.
usbdevfs_urb& Urb(const GPtr<UMockdevIoctlData>& data) { return *reinterpret_cast<usbdevfs_urb*>(data->data); }

// Reads the unsigned value at the start of the ioctl argument.
unsigned Argument(UMockdevIoctlData* arg) {
    const GPtr<UMockdevIoctlData> value(umockdev_ioctl_data_resolve(arg, 0, sizeof(unsigned), nullptr));
    return *reinterpret_cast<const unsigned*>(value->data);
}

}  // namespace

// bus 3, for example, gives the node /dev/bus/usb/003/001 and the sys path /sys/devices/usb3.
MockUsbDevice::MockUsbDevice(UMockdevTestbed* testbed, int bus, UsbId id, std::string serial,
                             std::shared_ptr<SimulatedMeter> meter)
    : testbed_(testbed), serial_(std::move(serial)), meter_(std::move(meter)), handler_(umockdev_ioctl_base_new()) {
    std::array<char, 32> node{};
    std::snprintf(node.data(), node.size(), "bus/usb/%03d/001", bus);
    devname_ = std::string("/dev/") + node.data();
    const std::string devpath = "/devices/usb" + std::to_string(bus);
    syspath_ = "/sys" + devpath;
    // The handler is connected before the attach, so the first ioctl on the node already reaches
    // OnIoctl.
    g_signal_connect(handler_.get(), "handle-ioctl", G_CALLBACK(&MockUsbDevice::OnIoctl), this);
    // Attached before the node exists, so that no open can find the node unserved.
    EXPECT_TRUE(umockdev_testbed_attach_ioctl(testbed_, devname_.c_str(), handler_.get(), nullptr));
    // Each sysfs attribute value ends in an escaped newline, as the values of real sysfs files do.
    const std::string record = "P: " + devpath + "\n"
                               "N: " + node.data() + "\n"
                               "E: SUBSYSTEM=usb\n"
                               "E: DEVTYPE=usb_device\n"
                               "E: DEVNAME=" + devname_ + "\n"
                               "A: busnum=" + std::to_string(bus) + "\\n\n"
                               "A: devnum=1\\n\n"
                               "A: bConfigurationValue=1\\n\n"
                               "A: speed=12\\n\n"
                               "H: descriptors=" + DescriptorsHex(id) + "\n";
    EXPECT_TRUE(umockdev_testbed_add_from_string(testbed_, record.c_str(), nullptr));
    // The add event comes last, after both the node handler and the sysfs record exist.
    umockdev_testbed_uevent(testbed_, syspath_.c_str(), "add");
}

// Pulled out: the device goes from sysfs and /dev, and its node answers no more.
MockUsbDevice::~MockUsbDevice() {
    // Sends the remove event before the device and its node handler go away. Disconnecting the
    // signal then keeps any late callback from reaching this destroyed object.
    umockdev_testbed_uevent(testbed_, syspath_.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_, syspath_.c_str());
    umockdev_testbed_detach_ioctl(testbed_, devname_.c_str(), nullptr);
    g_signal_handlers_disconnect_by_data(handler_.get(), this);
}

// Appends the packets and at once tries to satisfy IN requests that are already waiting, all under
// the same lock that Handle takes.
void MockUsbDevice::Send(std::vector<Packet> packets) {
    const std::lock_guard lock(mutex_);
    packets_.insert(packets_.end(), std::make_move_iterator(packets.begin()), std::make_move_iterator(packets.end()));
    Deliver();
}

Bytes MockUsbDevice::Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

std::optional<unsigned> MockUsbDevice::ClaimedInterface() const {
    const std::lock_guard lock(mutex_);
    return claimed_;
}

// Returns false if no IN request arrives within 10 seconds. Submit signals the condition when it
// queues one.
bool MockUsbDevice::AwaitPendingRead() {
    std::unique_lock lock(mutex_);
    return readPending_.wait_for(lock, std::chrono::seconds(10), [this] { return !pendingIn_.empty(); });
}

gboolean MockUsbDevice::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
    return static_cast<MockUsbDevice*>(self)->Handle(client) ? TRUE : FALSE;
}

// Holds mutex_ for the whole request, so ioctls from libusb and calls from the test thread never
// interleave. Returning false leaves an unlisted request unhandled by this handler.
bool MockUsbDevice::Handle(UMockdevIoctlClient* client) {
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    const std::lock_guard lock(mutex_);
    switch (umockdev_ioctl_client_get_request(client)) {
        case USBDEVFS_GET_CAPABILITIES: {
            const Data caps(umockdev_ioctl_data_resolve(arg, 0, sizeof(std::uint32_t), nullptr));
            // The mock reports exactly these two capability bits.
            const std::uint32_t value = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
            std::memcpy(caps->data, &value, sizeof value);
            return Finish(client, 0);
        }
        // The claim's first field is the interface number, as in the disconnect-and-claim form.
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_DISCONNECT_CLAIM:
            claimed_ = Argument(arg);
            return Finish(client, 0);
        case USBDEVFS_RELEASEINTERFACE:
            // A release only clears the claim if it names the interface that is currently claimed.
            if (claimed_ == Argument(arg)) claimed_.reset();
            return Finish(client, 0);
        case USBDEVFS_SUBMITURB:
            return Submit(client, arg);
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            return Reap(client, arg);
        case USBDEVFS_DISCARDURB:
            return Discard(client, arg);
        // Giving the interface back to its kernel driver after release.
        case USBDEVFS_IOCTL:
            return Finish(client, 0);
        default:
            return false;
    }
}

// Control and OUT requests complete at once, while IN requests wait until data exists. Any other
// endpoint, such as the interrupt endpoint, fails with ENOENT.
bool MockUsbDevice::Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    Data urb(umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr));
    // Resolving points urb.buffer at a local copy, which goes back to the client when reaped.
    const Data buffer(
        umockdev_ioctl_data_resolve(urb.get(), offsetof(usbdevfs_urb, buffer), Urb(urb).buffer_length, nullptr));
    if (Urb(urb).type == USBDEVFS_URB_TYPE_CONTROL) {
        AnswerControl(Urb(urb));
        completed_.push_back(std::move(urb));
    } else if (Urb(urb).type == USBDEVFS_URB_TYPE_BULK && Urb(urb).endpoint == kMockBulkOut) {
        TakeOut(Urb(urb));
        completed_.push_back(std::move(urb));
        // Data just written may let the meter answer an IN request that is already waiting.
        Deliver();
    } else if (Urb(urb).type == USBDEVFS_URB_TYPE_BULK && Urb(urb).endpoint == kMockBulkIn) {
        pendingIn_.push_back(std::move(urb));
        readPending_.notify_all();
        Deliver();
    } else {
        return Finish(client, ENOENT);
    }
    return Finish(client, 0);
}

// GET_DESCRIPTOR for strings: the language table (US English) and the serial number.
void MockUsbDevice::AnswerControl(usbdevfs_urb& urb) const {
    auto* setup = static_cast<std::uint8_t*>(urb.buffer);
    // wLength is bytes 6 and 7 of the setup packet, low byte first. For example, FF 00 asks for
    // 255 bytes, and only 18 are copied for an 8-character serial.
    const std::size_t wanted = setup[6] | (setup[7] << 8);
    Bytes descriptor;
    if (setup[0] == 0x80 && setup[1] == 0x06 && setup[3] == 0x03) {
        if (setup[2] == 0) descriptor = {0x04, 0x03, 0x09, 0x04};
        if (setup[2] == kSerialIndex) descriptor = StringDescriptor(serial_);
    }
    const std::size_t length = std::min(wanted, descriptor.size());
    std::copy_n(descriptor.begin(), length, setup + 8);
    urb.actual_length = static_cast<int>(length);
    // A descriptor that is not served answers with a stall (-EPIPE) and no data.
    urb.status = descriptor.empty() ? -EPIPE : 0;
}

void MockUsbDevice::TakeOut(usbdevfs_urb& urb) {
    const std::span bytes(static_cast<const std::uint8_t*>(urb.buffer), static_cast<std::size_t>(urb.buffer_length));
    bool taken = true;
    if (meter_) {
        taken = meter_->Receive(bytes);
    } else {
        received_.insert(received_.end(), bytes.begin(), bytes.end());
    }
    // With a meter, a refused write stalls and reports nothing moved. Without one, every byte is
    // kept for Received.
    urb.actual_length = taken ? urb.buffer_length : 0;
    urb.status = taken ? 0 : -EPIPE;
}

// Matches waiting IN requests with data: with the meter's whole answer, or with the test's
// packets, one packet per request as a device would send them.
void MockUsbDevice::Deliver() {
    // Serves waiting requests in order and stops at the first one that cannot be served yet,
    // leaving it and every later one waiting.
    while (!pendingIn_.empty()) {
        usbdevfs_urb& urb = Urb(pendingIn_.front());
        const std::span buffer(static_cast<std::uint8_t*>(urb.buffer), static_cast<std::size_t>(urb.buffer_length));
        if (meter_) {
            const SimulatedMeter::Sent sent = meter_->Send(buffer);
            // TooFew leaves the request waiting. Any result other than All completes it as a stall
            // with no data.
            if (sent == SimulatedMeter::Sent::TooFew) return;
            urb.actual_length = sent == SimulatedMeter::Sent::All ? urb.buffer_length : 0;
            urb.status = sent == SimulatedMeter::Sent::All ? 0 : -EPIPE;
        } else {
            if (packets_.empty()) return;
            const Packet packet = std::move(packets_.front());
            packets_.pop_front();
            EXPECT_LE(packet.data.size(), buffer.size()) << "packet overflows";
            const std::size_t length = std::min(packet.data.size(), buffer.size());
            std::copy_n(packet.data.begin(), length, buffer.begin());
            urb.actual_length = static_cast<int>(length);
            // A packet with its stall flag completes with its data length still set. An empty
            // stall packet gives 0 bytes with -EPIPE.
            urb.status = packet.stall ? -EPIPE : 0;
        }
        completed_.push_back(std::move(pendingIn_.front()));
        pendingIn_.pop_front();
    }
}

bool MockUsbDevice::Reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    // Both the blocking and the non-blocking reap answer EAGAIN when nothing has completed, so
    // this handler never blocks.
    if (completed_.empty()) return Finish(client, EAGAIN);
    const Data urb = std::move(completed_.front());
    completed_.pop_front();
    const Data slot(umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr));
    // Stores the reaped URB as a pointer in the client's slot, so umockdev gives it back at the
    // client's own address along with its buffer.
    umockdev_ioctl_data_set_ptr(slot.get(), 0, urb.get());
    return Finish(client, 0);
}

// Cancelling a waiting request, as libusb does when its time limit runs out.
bool MockUsbDevice::Discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    // Finds the URB by the address the client submitted it from. A request that has already
    // completed is not in pendingIn_, so discarding it gives EINVAL.
    const gulong address = *reinterpret_cast<const gulong*>(arg->data);
    const auto found =
        std::ranges::find_if(pendingIn_, [address](const Data& urb) { return urb->client_addr == address; });
    if (found == pendingIn_.end()) return Finish(client, EINVAL);
    Urb(*found).actual_length = 0;
    Urb(*found).status = -ENOENT;
    // The cancelled request becomes reapable with no data and -ENOENT.
    completed_.push_back(std::move(*found));
    pendingIn_.erase(found);
    return Finish(client, 0);
}

}  // namespace quavix
