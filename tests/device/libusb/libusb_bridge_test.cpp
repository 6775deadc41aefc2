/// @brief LibusbBridge against USB devices mocked by umockdev.
#include "device/libusb/libusb_bridge.h"
#include "mock_usb_device.h"

#include <gtest/gtest.h>
#include <libusb.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <future>
#include <numeric>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace quavix {
namespace {

// Both meters share this ID and the third device uses kOtherId, so an ID list can select the two
// meters, the other device, or all three.
constexpr UsbId kMeterId{0x10C4, 0xEA61};
constexpr UsbId kOtherId{0x0403, 0x6001};
// Long enough never to run out on a loaded machine; a transfer that finds its data returns at once.
constexpr std::uint32_t kLimitMs = 60000;

// Fills the bytes with consecutive values starting at first, so Sequence(5, 0x40) gives 40 41 42
// 43 44; values past 0xFF wrap to 0x00 through the uint8_t.
Bytes Sequence(std::size_t size, std::uint8_t first) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

/// Two meters and one device of another make, each on its own bus, present before libusb starts.
class LibusbBridgeTest : public ::testing::Test {
protected:
    // A failed assertion in SetUp stops the test before its body runs, so no test talks to a real
    // USB bus.
    void SetUp() override { ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper"; }

    // A failed string read returns "(failed)", which matches no mock serial, so IndexOf cannot
    // pick the wrong index through a failed read.
    static std::string Serial(LibusbBridge& bridge, std::uint32_t index) {
        std::array<char, UsbBridge::kProductStringSize> text{};
        if (bridge.GetProductString(index, text, LibusbBridge::kSerialString) != 0) return "(failed)";
        return text.data();
    }

    // Finds a device by its serial rather than assuming enumeration order. A miss records a
    // failure and returns count, which is one past the last index, so a later Open with it fails
    // instead of reaching another device.
    static std::uint32_t IndexOf(LibusbBridge& bridge, const MockUsbDevice& device) {
        std::uint32_t count = 0;
        EXPECT_EQ(bridge.GetNumDevices(count), 0);
        for (std::uint32_t index = 0; index < count; ++index) {
            if (Serial(bridge, index) == device.serial()) return index;
        }
        ADD_FAILURE() << device.serial() << " not enumerated";
        return count;
    }

    // Members are built in declaration order, so the testbed exists before the three devices
    // attach to it and outlives them on destruction. The distinct bus numbers 1, 2 and 3 give each
    // device its own node and sysfs path.
    GPtr<UMockdevTestbed> testbed_{umockdev_testbed_new()};
    MockUsbDevice meterA_{testbed_.get(), 1, kMeterId, "Q0000001"};
    MockUsbDevice other_{testbed_.get(), 2, kOtherId, "FT000002"};
    MockUsbDevice meterB_{testbed_.get(), 3, kMeterId, "Q0000003"};
};

// The serials list must be in sorted order, because the test sorts the enumerated serials before
// comparing them.
struct EnumerationCase {
    const char* name;
    std::vector<UsbId> ids;
    std::vector<std::string> serials;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const EnumerationCase& c, std::ostream* out) { *out << c.name; }

class LibusbBridgeEnumeration : public LibusbBridgeTest, public ::testing::WithParamInterface<EnumerationCase> {};

// Works the same way for every row of the IdLists table below.
TEST_P(LibusbBridgeEnumeration, CountsAndNamesExactlyTheListedIds) {
    const auto bridge = LibusbBridge::Create(GetParam().ids);
    ASSERT_NE(bridge, nullptr);
    // Starting at 99 shows that GetNumDevices really wrote the count, including a count of zero
    // for the near-miss and empty lists.
    std::uint32_t count = 99;
    ASSERT_EQ(bridge->GetNumDevices(count), 0);
    ASSERT_EQ(count, GetParam().serials.size());

    std::vector<std::string> serials;
    for (std::uint32_t index = 0; index < count; ++index) serials.push_back(Serial(*bridge, index));
    std::ranges::sort(serials);
    EXPECT_EQ(serials, GetParam().serials);

    // Only the first character is set to 'x', so the check below proves that a failed call clears
    // the output string.
    std::array<char, UsbBridge::kProductStringSize> text{'x'};
    EXPECT_NE(bridge->GetProductString(count, text, LibusbBridge::kSerialString), 0) << "index past the end";
    EXPECT_EQ(text[0], '\0');
    BridgeHandle handle = 0;
    EXPECT_NE(bridge->Open(count, handle), 0) << "index past the end";
}

// NearMiss changes the meter ID by one, first in the product and then in the vendor, so matching
// must compare both fields exactly. Empty selects nothing at all, and the last argument names each
// instance after its case.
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
    // Open must claim interface 0 on the mock, and Close must release it again.
    ASSERT_EQ(bridge->Open(index, handle), 0);
    EXPECT_EQ(meterA_.ClaimedInterface(), 0u);
    EXPECT_EQ(Serial(*bridge, index), meterA_.serial()) << "while open";
    std::array<char, UsbBridge::kProductStringSize> text{};
    // Index 1 is a string descriptor the mock does not serve, so this request must fail.
    EXPECT_NE(bridge->GetProductString(index, text, 1), 0) << "only the serial string is served";

    // Writes 26 bytes, 0x40 to 0x59. Only meterA_ may receive them; meterB_ must stay empty.
    const Bytes request = Sequence(26, 0x40);
    std::uint32_t moved = 0;
    ASSERT_EQ(bridge->Write(handle, request, moved, kLimitMs), 0);
    EXPECT_EQ(moved, request.size());
    EXPECT_EQ(meterA_.Received(), request);
    EXPECT_TRUE(meterB_.Received().empty());

    // 12 data bytes split over two packets, then a 16-byte answer in one.
    const Bytes data = Sequence(12, 0x10);
    const Bytes answer = Sequence(16, 0xA0);
    // The 12-byte read gets 5 bytes and then 7 from two packets, so Read keeps reaping until the
    // buffer is full. The third packet is left queued and answers the next 16-byte read whole.
    meterA_.Send({{Bytes(data.begin(), data.begin() + 5)}, {Bytes(data.begin() + 5, data.end())}, {answer}});
    Bytes readBack(12);
    ASSERT_EQ(bridge->Read(handle, readBack, moved, kLimitMs), 0);
    EXPECT_EQ(moved, 12u);
    EXPECT_EQ(readBack, data);
    readBack.assign(16, 0);
    ASSERT_EQ(bridge->Read(handle, readBack, moved, kLimitMs), 0);
    EXPECT_EQ(moved, 16u);
    EXPECT_EQ(readBack, answer);

    // After Close the handle is stale: Read and Write fail, Read resets moved to 0, and a second
    // Close also fails.
    ASSERT_EQ(bridge->Close(handle), 0);
    EXPECT_EQ(meterA_.ClaimedInterface(), std::nullopt);
    EXPECT_NE(bridge->Read(handle, readBack, moved, kLimitMs), 0);
    EXPECT_EQ(moved, 0u);
    EXPECT_NE(bridge->Write(handle, request, moved, kLimitMs), 0);
    EXPECT_NE(bridge->Close(handle), 0);
}

TEST_F(LibusbBridgeTest, ReadFailsWithWhatArrivedWhenTheDeviceStopsShort) {
    const auto bridge = LibusbBridge::Create(DefaultUsbIds());
    ASSERT_NE(bridge, nullptr);
    BridgeHandle handle = 0;
    ASSERT_EQ(bridge->Open(IndexOf(*bridge, meterB_), handle), 0);

    const Bytes part = Sequence(10, 0x01);
    // Queues 10 bytes and then an empty packet with its stall flag set. Read fails, but it still
    // reports the 10 bytes that arrived and leaves them at the front of the buffer.
    meterB_.Send({{part}, {{}, true}});
    Bytes buffer(16, 0);
    std::uint32_t bytesRead = 0;
    EXPECT_NE(bridge->Read(handle, buffer, bytesRead, kLimitMs), 0);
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

    // Runs the read on its own thread so that it blocks on meter A while the main thread writes to
    // meter B.
    auto read = std::async(std::launch::async, [&] {
        Bytes buffer(8);
        std::uint32_t bytesRead = 0;
        const int status = bridge->Read(handleA, buffer, bytesRead, kLimitMs);
        return status == 0 ? buffer : Bytes{};
    });
    // Waits until the IN request really sits on meter A before writing to meter B, so the write
    // truly overlaps the waiting read.
    ASSERT_TRUE(meterA_.AwaitPendingRead());

    const Bytes request = Sequence(26, 0x00);
    std::uint32_t written = 0;
    EXPECT_EQ(bridge->Write(handleB, request, written, kLimitMs), 0);
    EXPECT_EQ(meterB_.Received(), request);

    const Bytes answer = Sequence(8, 0x80);
    meterA_.Send({{answer}});
    EXPECT_EQ(read.get(), answer);
    EXPECT_EQ(bridge->Close(handleA), 0);
    EXPECT_EQ(bridge->Close(handleB), 0);
}

// Each transfer keeps its own limit: writing to one meter with a long limit leaves a read on the
// other, silent, meter with its short one. A transfer without a limit is refused.
TEST_F(LibusbBridgeTest, EachTransferEndsWithinItsOwnLimit) {
    const auto bridge = LibusbBridge::Create(DefaultUsbIds());
    ASSERT_NE(bridge, nullptr);
    BridgeHandle handleA = 0;
    BridgeHandle handleB = 0;
    ASSERT_EQ(bridge->Open(IndexOf(*bridge, meterA_), handleA), 0);
    ASSERT_EQ(bridge->Open(IndexOf(*bridge, meterB_), handleB), 0);

    std::uint32_t moved = 0;
    ASSERT_EQ(bridge->Write(handleB, Sequence(26, 0x00), moved, kLimitMs), 0);
    Bytes buffer(16);
    // Meter A never answers, so the 50 ms limit runs out with TIMEOUT and nothing moved, while
    // meter B's write used its own 60 s limit. A limit of 0 is refused outright as an invalid
    // parameter.
    EXPECT_EQ(bridge->Read(handleA, buffer, moved, 50), LIBUSB_ERROR_TIMEOUT);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(bridge->Read(handleA, buffer, moved, 0), LIBUSB_ERROR_INVALID_PARAM);
    EXPECT_EQ(bridge->Write(handleB, Sequence(26, 0x00), moved, 0), LIBUSB_ERROR_INVALID_PARAM);
    EXPECT_EQ(bridge->Close(handleA), 0);
    EXPECT_EQ(bridge->Close(handleB), 0);
}

struct ParseCase {
    const char* text;
    std::optional<UsbId> expected;
};

// The table shows what is accepted: one to four hex digits on each side of a single colon, in
// either case. Any prefix, sign, fifth digit, extra separator or surrounding space is rejected.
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
    // Describes one installed file to check, so that both files are checked by the same loop.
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
            // Lines without the marker and lines starting with '#' are skipped. Every other marked
            // line must match the full pattern, so any unexpected form fails the test.
            if (text.find(c.marker) == std::string::npos || text.rfind('#', 0) == 0) continue;
            std::smatch match;
            ASSERT_TRUE(std::regex_match(text, match, line)) << c.path << ": " << text;
            // The regex has already matched four hex digits on each side, so ParseUsbId cannot
            // return an empty optional here and the dereference holds.
            named.push_back(*ParseUsbId(match[1].str() + ":" + match[2].str()));
        }
        // The IDs must equal the default list in both order and count, so a missing or extra ID
        // fails the test.
        EXPECT_TRUE(named == DefaultUsbIds()) << c.path;
    }
}

}  // namespace
}  // namespace quavix
