/// @brief LibusbBridge against USB devices mocked by umockdev: sysfs entries plus a usbfs that answers URBs.
#include "device/libusb/libusb_bridge.h"

#include <gtest/gtest.h>
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>
#include <numeric>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace quavix {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr UsbId kMeterId{0x10C4, 0xEA61};
constexpr UsbId kOtherId{0x0403, 0x6001};
constexpr std::uint8_t kSerialIndex = 3;
constexpr std::uint8_t kBulkOut = 0x02;
constexpr std::uint8_t kBulkIn = 0x82;

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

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
        0x07, 0x05, kBulkOut, 0x02, 0x40, 0x00, 0x00,
        0x07, 0x05, kBulkIn, 0x02, 0x40, 0x00, 0x00,
    };
    std::string hex;
    for (const std::uint8_t byte : bytes) {
        std::array<char, 3> digits{};
        std::snprintf(digits.data(), digits.size(), "%02X", byte);
        hex += digits.data();
    }
    return hex;
}

Bytes StringDescriptor(const std::string& text) {
    Bytes descriptor = {static_cast<std::uint8_t>(2 + 2 * text.size()), 0x03};
    for (const char c : text) {
        descriptor.push_back(static_cast<std::uint8_t>(c));
        descriptor.push_back(0);
    }
    return descriptor;
}

Bytes Sequence(std::size_t size, std::uint8_t first) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

/// One USB device in the testbed: its sysfs entry and device node, and behind the node a usbfs
/// that answers libusb's ioctls as the kernel would for the device. Bulk OUT data is kept; bulk
/// IN requests wait until the test sends packets. The ioctls arrive on umockdev's worker thread.
class MockUsbDevice {
public:
    struct Packet {
        Bytes data;
        bool stall = false;
    };

    MockUsbDevice(UMockdevTestbed* testbed, int bus, UsbId id, std::string serial)
        : serial_(std::move(serial)), handler_(umockdev_ioctl_base_new()) {
        std::array<char, 32> node{};
        std::snprintf(node.data(), node.size(), "bus/usb/%03d/001", bus);
        g_signal_connect(handler_.get(), "handle-ioctl", G_CALLBACK(&MockUsbDevice::OnIoctl), this);
        // Attached before the node exists, so that no open can find the node unserved.
        const std::string devname = std::string("/dev/") + node.data();
        EXPECT_TRUE(umockdev_testbed_attach_ioctl(testbed, devname.c_str(), handler_.get(), nullptr));
        const std::string record = "P: /devices/usb" + std::to_string(bus) + "\n"
                                   "N: " + node.data() + "\n"
                                   "E: SUBSYSTEM=usb\n"
                                   "E: DEVTYPE=usb_device\n"
                                   "E: DEVNAME=" + devname + "\n"
                                   "A: busnum=" + std::to_string(bus) + "\\n\n"
                                   "A: devnum=1\\n\n"
                                   "A: bConfigurationValue=1\\n\n"
                                   "A: speed=12\\n\n"
                                   "H: descriptors=" + DescriptorsHex(id) + "\n";
        EXPECT_TRUE(umockdev_testbed_add_from_string(testbed, record.c_str(), nullptr));
    }

    // The testbed keeps the handler; it must stop calling into this object.
    ~MockUsbDevice() { g_signal_handlers_disconnect_by_data(handler_.get(), this); }

    MockUsbDevice(const MockUsbDevice&) = delete;
    MockUsbDevice& operator=(const MockUsbDevice&) = delete;

    const std::string& serial() const { return serial_; }

    void Send(std::vector<Packet> packets) {
        const std::lock_guard lock(mutex_);
        packets_.insert(packets_.end(), std::make_move_iterator(packets.begin()),
                        std::make_move_iterator(packets.end()));
        Deliver();
    }

    Bytes Received() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }

    std::optional<unsigned> ClaimedInterface() const {
        const std::lock_guard lock(mutex_);
        return claimed_;
    }

    /// True once a bulk IN request is waiting for data. The bound only ends a broken run.
    bool AwaitPendingRead() {
        std::unique_lock lock(mutex_);
        return readPending_.wait_for(lock, std::chrono::seconds(10), [this] { return !pendingIn_.empty(); });
    }

private:
    using Data = GPtr<UMockdevIoctlData>;

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<MockUsbDevice*>(self)->Handle(client) ? TRUE : FALSE;
    }

    static bool Finish(UMockdevIoctlClient* client, int error) {
        umockdev_ioctl_client_complete(client, error == 0 ? 0 : -1, error);
        return true;
    }

    static usbdevfs_urb& Urb(const Data& data) { return *reinterpret_cast<usbdevfs_urb*>(data->data); }

    static unsigned Argument(UMockdevIoctlData* arg) {
        const Data value(umockdev_ioctl_data_resolve(arg, 0, sizeof(unsigned), nullptr));
        return *reinterpret_cast<const unsigned*>(value->data);
    }

    bool Handle(UMockdevIoctlClient* client) {
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        const std::lock_guard lock(mutex_);
        switch (umockdev_ioctl_client_get_request(client)) {
            case USBDEVFS_GET_CAPABILITIES: {
                const Data caps(umockdev_ioctl_data_resolve(arg, 0, sizeof(std::uint32_t), nullptr));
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

    bool Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        Data urb(umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr));
        // Resolving points urb.buffer at a local copy, which goes back to the client when reaped.
        const Data buffer(umockdev_ioctl_data_resolve(urb.get(), offsetof(usbdevfs_urb, buffer),
                                                      Urb(urb).buffer_length, nullptr));
        const auto* bytes = static_cast<const std::uint8_t*>(Urb(urb).buffer);
        const std::size_t length = static_cast<std::size_t>(Urb(urb).buffer_length);
        if (Urb(urb).type == USBDEVFS_URB_TYPE_CONTROL) {
            AnswerControl(Urb(urb));
            completed_.push_back(std::move(urb));
        } else if (Urb(urb).type == USBDEVFS_URB_TYPE_BULK && Urb(urb).endpoint == kBulkOut) {
            received_.insert(received_.end(), bytes, bytes + length);
            Urb(urb).actual_length = Urb(urb).buffer_length;
            Urb(urb).status = 0;
            completed_.push_back(std::move(urb));
        } else if (Urb(urb).type == USBDEVFS_URB_TYPE_BULK && Urb(urb).endpoint == kBulkIn) {
            pendingIn_.push_back(std::move(urb));
            readPending_.notify_all();
            Deliver();
        } else {
            return Finish(client, ENOENT);
        }
        return Finish(client, 0);
    }

    // GET_DESCRIPTOR for strings: the language table (US English) and the serial number.
    void AnswerControl(usbdevfs_urb& urb) const {
        auto* setup = static_cast<std::uint8_t*>(urb.buffer);
        const std::size_t wanted = setup[6] | (setup[7] << 8);
        Bytes descriptor;
        if (setup[0] == 0x80 && setup[1] == 0x06 && setup[3] == 0x03) {
            if (setup[2] == 0) descriptor = {0x04, 0x03, 0x09, 0x04};
            if (setup[2] == kSerialIndex) descriptor = StringDescriptor(serial_);
        }
        const std::size_t length = std::min(wanted, descriptor.size());
        std::copy_n(descriptor.begin(), length, setup + 8);
        urb.actual_length = static_cast<int>(length);
        urb.status = descriptor.empty() ? -EPIPE : 0;
    }

    // Matches waiting IN requests with packets, one packet per request as a device would.
    void Deliver() {
        while (!pendingIn_.empty() && !packets_.empty()) {
            const Packet packet = std::move(packets_.front());
            packets_.pop_front();
            Data urb = std::move(pendingIn_.front());
            pendingIn_.pop_front();
            EXPECT_LE(packet.data.size(), static_cast<std::size_t>(Urb(urb).buffer_length)) << "packet overflows";
            const std::size_t length = std::min(packet.data.size(), static_cast<std::size_t>(Urb(urb).buffer_length));
            std::copy_n(packet.data.begin(), length, static_cast<std::uint8_t*>(Urb(urb).buffer));
            Urb(urb).actual_length = static_cast<int>(length);
            Urb(urb).status = packet.stall ? -EPIPE : 0;
            completed_.push_back(std::move(urb));
        }
    }

    bool Reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        if (completed_.empty()) return Finish(client, EAGAIN);
        const Data urb = std::move(completed_.front());
        completed_.pop_front();
        const Data slot(umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr));
        umockdev_ioctl_data_set_ptr(slot.get(), 0, urb.get());
        return Finish(client, 0);
    }

    // Cancelling a waiting request, as libusb does when its time limit runs out.
    bool Discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        const gulong address = *reinterpret_cast<const gulong*>(arg->data);
        const auto found =
            std::ranges::find_if(pendingIn_, [address](const Data& urb) { return urb->client_addr == address; });
        if (found == pendingIn_.end()) return Finish(client, EINVAL);
        Urb(*found).actual_length = 0;
        Urb(*found).status = -ENOENT;
        completed_.push_back(std::move(*found));
        pendingIn_.erase(found);
        return Finish(client, 0);
    }

    const std::string serial_;
    GPtr<UMockdevIoctlBase> handler_;
    mutable std::mutex mutex_;
    std::condition_variable readPending_;
    std::optional<unsigned> claimed_;
    Bytes received_;
    std::deque<Packet> packets_;
    std::deque<Data> pendingIn_;
    std::deque<Data> completed_;
};

/// Two meters and one device of another make, each on its own bus, present before libusb starts.
class LibusbBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper"; }

    static std::string Serial(LibusbBridge& bridge, std::uint32_t index) {
        std::array<char, UsbBridge::kProductStringSize> text{};
        if (bridge.GetProductString(index, text, LibusbBridge::kSerialString) != 0) return "(failed)";
        return text.data();
    }

    static std::uint32_t IndexOf(LibusbBridge& bridge, const MockUsbDevice& device) {
        std::uint32_t count = 0;
        EXPECT_EQ(bridge.GetNumDevices(count), 0);
        for (std::uint32_t index = 0; index < count; ++index) {
            if (Serial(bridge, index) == device.serial()) return index;
        }
        ADD_FAILURE() << device.serial() << " not enumerated";
        return count;
    }

    GPtr<UMockdevTestbed> testbed_{umockdev_testbed_new()};
    MockUsbDevice meterA_{testbed_.get(), 1, kMeterId, "Q0000001"};
    MockUsbDevice other_{testbed_.get(), 2, kOtherId, "FT000002"};
    MockUsbDevice meterB_{testbed_.get(), 3, kMeterId, "Q0000003"};
};

struct EnumerationCase {
    const char* name;
    std::vector<UsbId> ids;
    std::vector<std::string> serials;
};

void PrintTo(const EnumerationCase& c, std::ostream* out) { *out << c.name; }

class LibusbBridgeEnumeration : public LibusbBridgeTest, public ::testing::WithParamInterface<EnumerationCase> {};

TEST_P(LibusbBridgeEnumeration, CountsAndNamesExactlyTheListedIds) {
    const auto bridge = LibusbBridge::Create(GetParam().ids);
    ASSERT_NE(bridge, nullptr);
    std::uint32_t count = 99;
    ASSERT_EQ(bridge->GetNumDevices(count), 0);
    ASSERT_EQ(count, GetParam().serials.size());

    std::vector<std::string> serials;
    for (std::uint32_t index = 0; index < count; ++index) serials.push_back(Serial(*bridge, index));
    std::ranges::sort(serials);
    EXPECT_EQ(serials, GetParam().serials);

    std::array<char, UsbBridge::kProductStringSize> text{'x'};
    EXPECT_NE(bridge->GetProductString(count, text, LibusbBridge::kSerialString), 0) << "index past the end";
    EXPECT_EQ(text[0], '\0');
    BridgeHandle handle = 0;
    EXPECT_NE(bridge->Open(count, handle), 0) << "index past the end";
}

INSTANTIATE_TEST_SUITE_P(
    IdLists, LibusbBridgeEnumeration,
    ::testing::Values(EnumerationCase{"Default", DefaultUsbIds(), {"Q0000001", "Q0000003"}},
                      EnumerationCase{"OtherMake", {kOtherId}, {"FT000002"}},
                      EnumerationCase{"Both", {kOtherId, kMeterId}, {"FT000002", "Q0000001", "Q0000003"}},
                      EnumerationCase{"NearMiss", {{0x10C4, 0xEA60}, {0x10C5, 0xEA61}}, {}},
                      EnumerationCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibusbBridgeTest, OpenExchangeClose) {
    const auto bridge = LibusbBridge::Create(DefaultUsbIds());
    ASSERT_NE(bridge, nullptr);
    const std::uint32_t index = IndexOf(*bridge, meterA_);

    BridgeHandle handle = 0;
    ASSERT_EQ(bridge->Open(index, handle), 0);
    EXPECT_EQ(meterA_.ClaimedInterface(), 0u);
    EXPECT_EQ(Serial(*bridge, index), meterA_.serial()) << "while open";
    std::array<char, UsbBridge::kProductStringSize> text{};
    EXPECT_NE(bridge->GetProductString(index, text, 1), 0) << "only the serial string is served";

    const Bytes request = Sequence(26, 0x40);
    std::uint32_t moved = 0;
    ASSERT_EQ(bridge->Write(handle, request, moved), 0);
    EXPECT_EQ(moved, request.size());
    EXPECT_EQ(meterA_.Received(), request);
    EXPECT_TRUE(meterB_.Received().empty());

    // 12 data bytes split over two packets, then a 16-byte answer in one.
    const Bytes data = Sequence(12, 0x10);
    const Bytes answer = Sequence(16, 0xA0);
    meterA_.Send({{Bytes(data.begin(), data.begin() + 5)}, {Bytes(data.begin() + 5, data.end())}, {answer}});
    Bytes readBack(12);
    ASSERT_EQ(bridge->Read(handle, readBack, moved), 0);
    EXPECT_EQ(moved, 12u);
    EXPECT_EQ(readBack, data);
    readBack.assign(16, 0);
    ASSERT_EQ(bridge->Read(handle, readBack, moved), 0);
    EXPECT_EQ(moved, 16u);
    EXPECT_EQ(readBack, answer);

    ASSERT_EQ(bridge->Close(handle), 0);
    EXPECT_EQ(meterA_.ClaimedInterface(), std::nullopt);
    EXPECT_NE(bridge->Read(handle, readBack, moved), 0);
    EXPECT_EQ(moved, 0u);
    EXPECT_NE(bridge->Write(handle, request, moved), 0);
    EXPECT_NE(bridge->Close(handle), 0);
}

TEST_F(LibusbBridgeTest, ReadFailsWithWhatArrivedWhenTheDeviceStopsShort) {
    const auto bridge = LibusbBridge::Create(DefaultUsbIds());
    ASSERT_NE(bridge, nullptr);
    BridgeHandle handle = 0;
    ASSERT_EQ(bridge->Open(IndexOf(*bridge, meterB_), handle), 0);

    const Bytes part = Sequence(10, 0x01);
    meterB_.Send({{part}, {{}, true}});
    Bytes buffer(16, 0);
    std::uint32_t bytesRead = 0;
    EXPECT_NE(bridge->Read(handle, buffer, bytesRead), 0);
    EXPECT_EQ(bytesRead, part.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), buffer.begin()));
    EXPECT_EQ(bridge->Close(handle), 0);
}

// While a read waits on one meter, the other meter is written to and the waiting read then
// completes: neither the handle table nor anything else is held across a transfer.
TEST_F(LibusbBridgeTest, TransfersOnTwoMetersOverlap) {
    const auto bridge = LibusbBridge::Create(DefaultUsbIds());
    ASSERT_NE(bridge, nullptr);
    BridgeHandle handleA = 0;
    BridgeHandle handleB = 0;
    ASSERT_EQ(bridge->Open(IndexOf(*bridge, meterA_), handleA), 0);
    ASSERT_EQ(bridge->Open(IndexOf(*bridge, meterB_), handleB), 0);
    EXPECT_NE(handleA, handleB);

    auto read = std::async(std::launch::async, [&] {
        Bytes buffer(8);
        std::uint32_t bytesRead = 0;
        const int status = bridge->Read(handleA, buffer, bytesRead);
        return status == 0 ? buffer : Bytes{};
    });
    ASSERT_TRUE(meterA_.AwaitPendingRead());

    const Bytes request = Sequence(26, 0x00);
    std::uint32_t written = 0;
    EXPECT_EQ(bridge->Write(handleB, request, written), 0);
    EXPECT_EQ(meterB_.Received(), request);

    const Bytes answer = Sequence(8, 0x80);
    meterA_.Send({{answer}});
    EXPECT_EQ(read.get(), answer);
    EXPECT_EQ(bridge->Close(handleA), 0);
    EXPECT_EQ(bridge->Close(handleB), 0);
}

TEST_F(LibusbBridgeTest, TimeoutsStartAtFiveSecondsAndHoldUntilChanged) {
    const auto bridge = LibusbBridge::Create(DefaultUsbIds());
    ASSERT_NE(bridge, nullptr);
    std::uint32_t readMs = 0;
    std::uint32_t writeMs = 0;
    ASSERT_EQ(bridge->GetTimeouts(readMs, writeMs), 0);
    EXPECT_EQ(readMs, 5000u);
    EXPECT_EQ(writeMs, 5000u);
    ASSERT_EQ(bridge->SetTimeouts(250, 1500), 0);
    ASSERT_EQ(bridge->GetTimeouts(readMs, writeMs), 0);
    EXPECT_EQ(readMs, 250u);
    EXPECT_EQ(writeMs, 1500u);
}

struct ParseCase {
    const char* text;
    std::optional<UsbId> expected;
};

TEST(ParseUsbId, ReadsHexPairsAndRejectsAnythingElse) {
    const ParseCase cases[] = {
        {"10c4:ea61", UsbId{0x10C4, 0xEA61}},
        {"10C4:EA61", UsbId{0x10C4, 0xEA61}},
        {"0403:6001", UsbId{0x0403, 0x6001}},
        {"1:a", UsbId{0x0001, 0x000A}},
        {"ffff:0000", UsbId{0xFFFF, 0x0000}},
        {"", std::nullopt},
        {"10c4", std::nullopt},
        {"10c4:", std::nullopt},
        {":ea61", std::nullopt},
        {"10c4:ea61:", std::nullopt},
        {"10c4-ea61", std::nullopt},
        {"10c4:ea610", std::nullopt},
        {"10c4:ea6g", std::nullopt},
        {"0x10c4:ea61", std::nullopt},
        {"+10c:ea61", std::nullopt},
        {"10c4:-a61", std::nullopt},
        {" 10c4:ea61", std::nullopt},
        {"10c4:ea61 ", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(ParseUsbId(c.text), c.expected) << '"' << c.text << '"';
    }
}

// The installed udev rule lets the user at the seat open exactly the meters looked for by
// default, and the AppStream metainfo names the same devices. udev compares the IDs as sysfs
// writes them (lower-case hexadecimal), modaliases carry upper-case ones.
TEST(InstalledFiles, NameEveryDefaultMeterId) {
    struct Case {
        const char* path;
        const char* marker;  ///< the lines that name an ID hold this word
        const char* pattern;  ///< such a line in full, capturing vendor and product
    };
    const Case cases[] = {
        {QUAVIX_UDEV_RULES, "idVendor",
         R"re(SUBSYSTEM=="usb", ENV\{DEVTYPE\}=="usb_device", ATTR\{idVendor\}=="([0-9a-f]{4})", )re"
         R"re(ATTR\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess")re"},
        {QUAVIX_METAINFO, "modalias", R"re( *<modalias>usb:v([0-9A-F]{4})p([0-9A-F]{4})d\*</modalias>)re"},
    };
    for (const Case& c : cases) {
        std::ifstream file(c.path);
        ASSERT_TRUE(file) << c.path;
        const std::regex line(c.pattern);
        std::vector<UsbId> named;
        for (std::string text; std::getline(file, text);) {
            if (text.find(c.marker) == std::string::npos || text.rfind('#', 0) == 0) continue;
            std::smatch match;
            ASSERT_TRUE(std::regex_match(text, match, line)) << c.path << ": " << text;
            named.push_back(*ParseUsbId(match[1].str() + ":" + match[2].str()));
        }
        EXPECT_TRUE(named == DefaultUsbIds()) << c.path;
    }
}

}  // namespace
}  // namespace quavix
