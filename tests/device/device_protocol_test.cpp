/*
 * Checks the meter protocol's bytes against a scripted bridge: each test queues what the meter
 * would send, runs one protocol call on a DeviceRecord, then compares the bytes written, the read
 * sizes and the record's lastError and lastCommand. WireTest pins the sequence number at 0x1234 so
 * each request is exact to the byte. The ExchangeErrors cases map each way an exchange can break
 * to the error code it must leave. Requests start with a 24-byte header whose bytes 20 to 23 count
 * the bytes after it: 2 for the status request, 24 for the flicker start.
 */
#include "device/device_protocol.h"

#include "device/virtual_clock.h"
#include "scripted_bridge.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An answer header echoing `sequence`, with filler in the bytes that are not interpreted.
Bytes Answer(std::uint32_t magic = 0x55443311, std::uint16_t sequence = 0x1234, std::uint16_t status = 0x8000) {
    // Fields are little-endian: magic in bytes 0 to 3, sequence in 4 and 5, status in 12 and 13.
    // The defaults are accepted, since each error case changes one of them to fail.
    return {static_cast<std::uint8_t>(magic), static_cast<std::uint8_t>(magic >> 8),
            static_cast<std::uint8_t>(magic >> 16), static_cast<std::uint8_t>(magic >> 24),
            static_cast<std::uint8_t>(sequence), static_cast<std::uint8_t>(sequence >> 8), 0, 0,
            0xAA, 0xBB, 0xCC, 0xDD,
            static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(status >> 8), 0xEE, 0xFF};
}

// Twelve bytes with the busy count in byte 4, the 12-byte data length the status request asks for.
Bytes StatusBlock(std::uint8_t busy) { return {0, 0, 0, 0, busy, 0, 0, 0, 9, 9, 9, 9}; }

// A record on a scripted bridge, whose requests all carry sequence number 0x1234.
class WireTest : public ::testing::Test {
protected:
    WireTest() {
        record.nextSequence = [] { return std::uint16_t{0x1234}; };
        record.bridgeHandle = 7;
    }
    testing::ScriptedBridge bridge;
    UsbTransport transport{bridge};
    VirtualClock clock;
    // Declared last because members are built in declaration order, so the transport and clock it
    // takes already exist.
    DeviceRecord record{transport, clock};
};

TEST_F(WireTest, StatusRequestAndItsAnswerByteForByte) {
    bridge.Queue(StatusBlock(1));
    bridge.Queue(Answer());
    const auto busy = ReadStatus(record);
    ASSERT_TRUE(busy);
    EXPECT_EQ(*busy, 1u);
    // Bytes 8 to 11 give the 12-byte data length expected back. Bytes 24 and 25 hold the command
    // 0x1003, low byte first.
    EXPECT_EQ(bridge.Written(), (Bytes{0x22, 0x33, 0x44, 0x55, 0x34, 0x12, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x10}));
    // The data block is read whole before the answer header.
    EXPECT_EQ(bridge.readSizes, (std::vector<std::size_t>{12, 16}));
    EXPECT_EQ(record.lastError, 0);
}

TEST_F(WireTest, FlickerStartByteForByte) {
    record.commandColumn = 4;
    bridge.Queue(Answer());
    ASSERT_TRUE(FlickerStart(record, 81920, 8192, 2));
    // Code 0x6000 follows the header, then three 32-bit parameters at bytes 28, 32 and 36: 81920
    // is 0x14000 and 8192 is 0x2000. Bytes 8 to 11 are zero, so only the 16-byte answer is read.
    EXPECT_EQ(bridge.Written(),
              (Bytes{0x22, 0x33, 0x44, 0x55, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x30, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x60, 0x00, 0x00, 0x00, 0x40, 0x01, 0x00,
                     0x00, 0x20, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(bridge.readSizes, (std::vector<std::size_t>{16}));
}

struct ErrorCase {
    const char* name;
    int failWriteCall;
    Bytes meterSends;
    std::uint16_t lastError;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ExchangeErrors : public WireTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ExchangeErrors, FailedExchangeNamesItsCauseAndCommand) {
    const ErrorCase& c = GetParam();
    // Write call 0 is the header write, so HeaderNotWritten fails before anything is read; -1 lets
    // every write through.
    bridge.failWriteCall = c.failWriteCall;
    bridge.Queue(c.meterSends);
    EXPECT_FALSE(ReadStatus(record));
    EXPECT_EQ(record.lastError, c.lastError);
    EXPECT_EQ(record.lastCommand, 0x1003);
}

// Takes a by value, so the caller's block stays as it was and the extended copy is returned.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// WrongMagic also carries a wrong sequence yet must report 0x5004, so the magic is checked first.
// A missing answer header leaves lastError at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeErrors,
    ::testing::Values(
        ErrorCase{"HeaderNotWritten", 0, {}, 0x5001},
        ErrorCase{"DataPhaseFailed", -1, {1, 2, 3}, 0x5002},
        ErrorCase{"NoAnswerHeader", -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        ErrorCase{"StatusNotDone", -1, Concat(Bytes(12), Answer(0x55443311, 0x1234, 0x0001)), 0x5003},
        ErrorCase{"WrongMagic", -1, Concat(Bytes(12), Answer(0x55443312, 0x1235)), 0x5004},
        ErrorCase{"WrongSequenceDespiteDoneStatus", -1, Concat(Bytes(12), Answer(0x55443311, 0x1235)),
                  0x5005}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WireTest, SuccessClearsTheLastError) {
    bridge.failWriteCall = 0;
    // Failing the header write, as in HeaderNotWritten, leaves an error and command for the
    // following success to clear.
    EXPECT_FALSE(ReadStatus(record));
    bridge.Queue(StatusBlock(0));
    bridge.Queue(Answer());
    EXPECT_TRUE(ReadStatus(record));
    EXPECT_EQ(record.lastError, 0);
    EXPECT_EQ(record.lastCommand, 0);
}

// A first-generation meter lacks these commands: they fail without a byte on the wire.
TEST_F(WireTest, CommandsAGenerationLacksAreNeverSent) {
    record.commandColumn = 0;
    std::vector<std::uint16_t> samples(4);
    EXPECT_FALSE(ReadRegister(record, 8));
    EXPECT_FALSE(Measure(record, 100, 1, 0, 0));
    EXPECT_FALSE(FlickerStart(record, 32768, 16384, 0));
    EXPECT_FALSE(FlickerRead(record, samples));
    EXPECT_FALSE(SetShutter(record, false));
    EXPECT_FALSE(ReadGains(record));
    EXPECT_FALSE(ReadMatrixId(record));
    EXPECT_FALSE(MeasureBurst(record));
    // Column 5 is still too low for the matrix and dark-calibration-form reads; column 6 reaches
    // ReadMatrix in MatrixValuesTravelHighWordFirst.
    record.commandColumn = 5;
    EXPECT_FALSE(ReadMatrix(record, 1));
    EXPECT_FALSE(ReadDarkCalForm(record));
    EXPECT_TRUE(bridge.writes.empty());
}

TEST_F(WireTest, ProtocolVersionSetsTheColumn) {
    for (auto [version, column] : {std::pair{0x0101, 0}, {0x0104, 3}, {0x0106, 5}, {0x0107, 6}, {0x0200, 6}}) {
        // The version sits little-endian in bytes 4 and 5 of an 8-byte data block.
        bridge.Queue({0, 0, 0, 0, static_cast<std::uint8_t>(version), static_cast<std::uint8_t>(version >> 8), 0, 0});
        bridge.Queue(Answer());
        ASSERT_TRUE(QueryProtocolVersion(record));
        EXPECT_EQ(record.protocolVersion, version);
        EXPECT_EQ(record.commandColumn, column);
    }
    // The version query and the ping use their fixed codes whatever the column.
    EXPECT_EQ(bridge.writes.back()[24], 0x02);
    EXPECT_EQ(bridge.writes.back()[25], 0x01);
}

TEST_F(WireTest, MatrixValuesTravelHighWordFirst) {
    record.commandColumn = 6;
    Bytes block(168, 0);
    const char name[] = "LAB-7";
    // Copies the '\0' too, since std::end of the array lies past its terminator.
    std::copy(std::begin(name), std::end(name), block.begin() + 8);
    // 1.0 as a double is 0x3FF0000000000000. It is sent as its high 32-bit word, then its low
    // word, each little-endian.
    const Bytes one = {0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00};
    for (int i = 0; i < 9; ++i)
        if (i % 4 == 0) std::copy(one.begin(), one.end(), block.begin() + 40 + 8 * i);
    bridge.Queue(block);
    bridge.Queue(Answer());
    const auto matrix = ReadMatrix(record, 3);
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->name, "LAB-7");
    EXPECT_EQ(matrix->values, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(bridge.Written()[28], 3);  // the identifier is parameter 1
}

TEST_F(WireTest, FileSelectWritesTheCodeAndTheUtf16Path) {
    bridge.Queue(Answer());
    ASSERT_TRUE(SelectFile(record, "/SYS1/A.CFG"));
    ASSERT_EQ(bridge.writes.size(), 2u);
    const Bytes& data = bridge.writes[1];
    // Code 0x4002 is in bytes 0 and 1, and the path starts at byte 4, two bytes per character, so
    // 128 bytes hold 64 UTF-16 units including the terminator.
    ASSERT_EQ(data.size(), 132u);
    EXPECT_EQ(data[0], 0x02);
    EXPECT_EQ(data[1], 0x40);
    const std::string path = "/SYS1/A.CFG";
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(data[4 + 2 * i], static_cast<std::uint8_t>(path[i]));
        EXPECT_EQ(data[5 + 2 * i], 0);
    }
    EXPECT_EQ(data[4 + 2 * path.size()], 0);
    EXPECT_FALSE(SelectFile(record, std::string(64, 'x')));  // no room for the terminator
}

}  // namespace
}  // namespace quavix
