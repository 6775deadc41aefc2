/// @brief The meter's request/answer exchange and its single commands.
#include "device/device_protocol.h"

#include "device/command_table.h"
#include "device/wire.h"

#include <bit>
#include <initializer_list>

namespace quavix {

// FlickerRead lets the meter's data land directly in a uint16_t buffer, so the build stops on a
// big-endian host, where those samples would come out byte-swapped.
static_assert(std::endian::native == std::endian::little, "sample blocks are read in place as little-endian");

namespace {

using wire::GetU16;
using wire::GetU32;
using wire::PutU16;
using wire::PutU32;

// BuildRequest turns this into a header length of 24 + 2 = 26. The exchange then writes only
// header bytes 0-23 and the code in bytes 24-25.
constexpr std::uint32_t kNoParameters = 2;  // block length of a command that sends only its code
// The code and two zero bytes come first, then 128 bytes of UTF-16 units. That leaves room for 64
// units: a path of at most 63 characters plus its terminating zero.
constexpr std::size_t kFileSelectSize = 132;

// Builds the request for `code` in the record's cleared request buffer. A block of length 2
// carries only the code; longer blocks carry the code, two zero bytes and 32-bit parameters.
void BuildRequest(DeviceRecord& d, std::uint16_t code, std::uint32_t blockLength,
                  std::initializer_list<std::uint32_t> parameters, std::size_t dataLength) {
    auto r = std::span(d.request);
    // The buffer is cleared first so that bytes 26-27, and any slot a longer earlier request
    // filled, go out as zero.
    d.request.fill(0);
    PutU32(r, 0, kRequestMagic);
    // DeviceExchange accepts an answer only if its bytes 4-7 echo this number.
    PutU32(r, 4, d.nextSequence());
    PutU32(r, 8, static_cast<std::uint32_t>(dataLength));
    // DeviceExchange reads this total back to know how many bytes of the 88-byte buffer to send.
    // For example, Measure's block of 40 gives 64, which covers its nine words at offsets 28-63.
    PutU32(r, 16, kRequestHeaderSize + blockLength);
    PutU32(r, 20, blockLength);
    PutU16(r, 24, code);
    // Parameters go in 4 bytes apart from offset 28, each within the block length its caller
    // passes. For example, MeasureShort's block of 16 sends 40 bytes, with words at 28, 32 and 36.
    std::size_t at = 28;
    for (std::uint32_t p : parameters) {
        PutU32(r, at, p);
        at += 4;
    }
}

// One exchange with a fixed code, under deviceLock.
bool Transact(DeviceRecord& d, std::uint16_t code, std::uint32_t blockLength,
              std::initializer_list<std::uint32_t> parameters = {}, std::span<std::uint8_t> data = {},
              DataPhase direction = DataPhase::None) {
    // The lock spans building and sending, so another thread cannot overwrite request or answer
    // between the two, and the sequence check compares the answer with this request's number.
    std::lock_guard lock(d.deviceLock);
    BuildRequest(d, code, blockLength, parameters, data.size());
    return DeviceExchange(d, data, direction);
}

// One exchange of a logical command, translated for the meter's protocol generation.
bool Command(DeviceRecord& d, CommandRow row, std::uint32_t blockLength,
             std::initializer_list<std::uint32_t> parameters = {}, std::span<std::uint8_t> data = {},
             DataPhase direction = DataPhase::None) {
    const std::uint16_t code = WireCode(row, d.commandColumn);
    // A command missing from this generation returns before DeviceExchange, so nothing is sent and
    // lastError keeps whatever it held before.
    if (code == kNoCommand) return false;
    return Transact(d, code, blockLength, parameters, data, direction);
}

// The block is read in a data phase of exactly N bytes. On any failure there is no value, so
// callers never see a partly filled block.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ReadBlock(DeviceRecord& d, CommandRow row) {
    std::array<std::uint8_t, N> block{};
    if (!Command(d, row, kNoParameters, {}, block, DataPhase::Read)) return std::nullopt;
    return block;
}

// Reads an 8-byte block and yields the 32-bit word at bytes 4-7.
std::optional<std::uint32_t> ReadWordAt4(DeviceRecord& d, CommandRow row) {
    const auto block = ReadBlock<8>(d, row);
    if (!block) return std::nullopt;
    return GetU32(*block, 4);
}

}  // namespace

bool DeviceExchange(DeviceRecord& d, std::span<std::uint8_t> data, DataPhase direction) {
    // Both fields are cleared first, so a success leaves them zero and only the fail path sets
    // them.
    d.lastError = 0;
    d.lastCommand = 0;
    const auto request = std::span<const std::uint8_t>(d.request);
    const std::uint32_t headerLength = GetU32(request, 16);
    const auto fail = [&](std::uint16_t error) {
        d.lastError = error;
        // The request's wire code from bytes 24-25.
        d.lastCommand = GetU16(request, 24);
        return false;
    };
    // The byte counts are not compared with the sizes. The result rests on each transport call's
    // return value.
    std::uint32_t moved = 0;
    if (!d.transport.Write(d.bridgeHandle, request.first(headerLength), moved, kTransferTimeoutMs))
        return fail(kErrorRequestNotWritten);
    // With empty data the data phase is skipped and the direction is unused. Any direction other
    // than Write reads.
    if (!data.empty()) {
        const bool ok = direction == DataPhase::Write
                            ? d.transport.Write(d.bridgeHandle, data, moved, kTransferTimeoutMs)
                            : d.transport.Read(d.bridgeHandle, data, moved, kTransferTimeoutMs);
        if (!ok) return fail(kErrorDataPhase);
    }
    // The 16-byte answer header follows every exchange. If it does not arrive, lastError is 0.
    if (!d.transport.Read(d.bridgeHandle, d.answer, moved, kTransferTimeoutMs)) return fail(0);
    const auto answer = std::span<const std::uint8_t>(d.answer);
    // The checks run in this order: magic, then the echoed sequence number, then the status word
    // at bytes 12-13.
    if (GetU32(answer, 0) != kAnswerMagic) return fail(kErrorMagic);
    if (GetU32(answer, 4) != GetU32(request, 4)) return fail(kErrorSequence);
    if (GetU16(answer, 12) != kStatusDone) return fail(kErrorStatus);
    return true;
}

bool Ping(DeviceRecord& d) {
    std::array<std::uint8_t, 8> block{};
    // A successful exchange counts only if the word at bytes 4-7 is not zero.
    return Transact(d, kPingCode, kNoParameters, {}, block, DataPhase::Read) && GetU32(block, 4) != 0;
}

// Uses a fixed code, so it works before commandColumn is known. It must run before any Command
// call, because commandColumn selects every translated wire code.
bool QueryProtocolVersion(DeviceRecord& d) {
    std::array<std::uint8_t, 8> block{};
    if (!Transact(d, kProtocolVersionCode, kNoParameters, {}, block, DataPhase::Read)) return false;
    d.protocolVersion = GetU16(block, 4);
    d.commandColumn = CommandColumn(d.protocolVersion);
    return true;
}

bool ReadDeviceInfo(DeviceRecord& d) {
    const auto block = ReadBlock<80>(d, CMD_DEVICE_INFO);
    // deviceInfo is overwritten only when the read succeeds.
    if (block) d.deviceInfo = *block;
    return block.has_value();
}

bool ReadConfig(DeviceRecord& d) {
    const auto block = ReadBlock<44>(d, CMD_READ_CONFIG);
    if (!block) return false;
    d.config = *block;
    // configKind comes from bytes 4-7 of the 44-byte block and pixelCount from bytes 32-35.
    d.configKind = GetU32(*block, 4);
    d.pixelCount = GetU32(*block, 32);
    return true;
}

bool ReadSpectrumBlock(DeviceRecord& d, std::span<std::uint8_t> data) {
    return Command(d, CMD_READ_SPECTRUM, kNoParameters, {}, data, DataPhase::Read);
}

bool ReadPixelBlock(DeviceRecord& d, std::span<std::uint8_t> data) {
    return Command(d, CMD_READ_PIXELS, kNoParameters, {}, data, DataPhase::Read);
}

std::optional<std::uint32_t> ReadStatus(DeviceRecord& d) {
    const auto block = ReadBlock<12>(d, CMD_STATUS);
    if (!block) return std::nullopt;
    return GetU32(*block, 4);
}

bool MeasureShort(DeviceRecord& d, std::uint16_t timeSetting, std::uint16_t mode) {
    // The 16-bit arguments are widened to 32-bit words at offsets 28 and 36, with a zero word
    // between them.
    return Command(d, CMD_MEASURE_SHORT, 16, {timeSetting, 0, mode});
}

bool Measure(DeviceRecord& d, std::uint32_t timeSetting, std::uint32_t mode, std::uint32_t reservedWord,
             std::uint32_t flagWord) {
    // The word at offset 48 is 1 only when hasShutter and measureFlag are both set.
    const std::uint32_t shutterFlag = (d.hasShutter && d.measureFlag) ? 1 : 0;
    return Command(d, CMD_MEASURE, 40, {timeSetting, mode, 1, 0, 0, shutterFlag, reservedWord, flagWord, 0});
}

// Each sends the word 1 at offset 28 in an 8-byte block.
bool DarkCalA(DeviceRecord& d) { return Command(d, CMD_DARK_CAL_A, 8, {1}); }
bool DarkCalB(DeviceRecord& d) { return Command(d, CMD_DARK_CAL_B, 8, {1}); }

// Only the first word of the 24-byte block carries the state; the other 20 bytes stay zero.
bool SetShutter(DeviceRecord& d, bool open) { return Command(d, CMD_SHUTTER, 24, {open ? 1u : 0u}); }

std::optional<std::uint8_t> ReadRegister(DeviceRecord& d, std::uint8_t address) {
    std::array<std::uint8_t, 32> block{};
    if (!Command(d, CMD_READ_REGISTER, 32, {address, 0}, block, DataPhase::Read)) return std::nullopt;
    // The register's value is byte 8 of the 32-byte answer.
    return block[8];
}

std::optional<ChannelGains> ReadGains(DeviceRecord& d) {
    const auto block = ReadBlock<52>(d, CMD_READ_GAINS);
    if (!block) return std::nullopt;
    // The four floats sit at bytes 4-19; the rest of the 52-byte block is unused.
    return ChannelGains{wire::GetF32(*block, 4), wire::GetF32(*block, 8), wire::GetF32(*block, 12),
                        wire::GetF32(*block, 16)};
}

std::optional<std::uint32_t> ReadMatrixId(DeviceRecord& d) { return ReadWordAt4(d, CMD_MATRIX_ID); }

std::optional<CorrectionMatrix> ReadMatrix(DeviceRecord& d, std::uint32_t matrixId) {
    std::array<std::uint8_t, 168> block{};
    if (!Command(d, CMD_READ_MATRIX, 12, {matrixId}, block, DataPhase::Read)) return std::nullopt;
    CorrectionMatrix m;
    // The name comes from bytes 8-39. The nine values then take 8 bytes each, from byte 40 up to
    // byte 111.
    m.name = std::string(wire::GetText(std::span(block).subspan(8, 32)));
    for (std::size_t i = 0; i < 9; ++i) m.values[i] = wire::GetSplitF64(block, 40 + 8 * i);
    return m;
}

std::optional<std::uint32_t> ReadDarkCalForm(DeviceRecord& d) { return ReadWordAt4(d, CMD_DARK_CAL_FORM); }

bool FlickerStart(DeviceRecord& d, std::uint32_t rate, std::uint32_t sampleCount, std::uint32_t gainIndex) {
    return Command(d, CMD_FLICKER_START, 24, {rate, sampleCount, gainIndex});
}

bool FlickerRead(DeviceRecord& d, std::span<std::uint16_t> samples) {
    const auto bytes = std::as_writable_bytes(samples);
    // The sample buffer itself receives the data, 2 bytes per sample. The parameter is the sample
    // count, while the data length in the header is the byte count.
    const std::span<std::uint8_t> data(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return Command(d, CMD_FLICKER_READ, 16, {static_cast<std::uint32_t>(samples.size())}, data, DataPhase::Read);
}

bool MeasureBurst(DeviceRecord& d) { return Command(d, CMD_MEASURE_BURST, 16, {60, 1}); }
bool CaptureBurst(DeviceRecord& d) { return Command(d, CMD_CAPTURE_BURST, 16, {60, 1}); }

bool QueryFileChunkSize(DeviceRecord& d) {
    const auto size = ReadWordAt4(d, CMD_FILE_CHUNK_SIZE);
    // fileChunkSize changes only on success.
    if (size) d.fileChunkSize = *size;
    return size.has_value();
}

bool SelectFile(DeviceRecord& d, std::string_view path) {
    const std::uint16_t code = WireCode(CMD_FILE_SELECT, d.commandColumn);
    // UTF-16LE path with its terminating zero in bytes 4-131.
    if (code == kNoCommand || 4 + 2 * (path.size() + 1) > kFileSelectSize) return false;
    std::array<std::uint8_t, kFileSelectSize> data{};
    // The wire code is repeated at bytes 0-1 of the data.
    PutU16(data, 0, code);
    // Each char is widened to one 16-bit unit, so bytes above 127 become units 128-255. The
    // terminator and the padding come from the zeroed array. For example, "/a" fills bytes 4-7,
    // and bytes 8-9 stay zero.
    for (std::size_t i = 0; i < path.size(); ++i) PutU16(data, 4 + 2 * i, static_cast<unsigned char>(path[i]));
    return Command(d, CMD_FILE_SELECT, kNoParameters, {}, data, DataPhase::Write);
}

std::optional<FileInfo> QueryFileInfo(DeviceRecord& d) {
    const auto block = ReadBlock<12>(d, CMD_FILE_INFO);
    if (!block) return std::nullopt;
    // exists is true when the word at bytes 4-7 is not zero; the size comes from bytes 8-11.
    return FileInfo{GetU32(*block, 4) != 0, GetU32(*block, 8)};
}

// The word 1 goes at offset 28 and byteCount at offset 32, in a 12-byte block.
bool OpenFileTransfer(DeviceRecord& d, std::uint32_t byteCount) { return Command(d, CMD_FILE_OPEN, 12, {1, byteCount}); }

bool ReadFileChunk(DeviceRecord& d, std::span<std::uint8_t> chunk) {
    return Command(d, CMD_FILE_DATA, kNoParameters, {}, chunk, DataPhase::Read);
}

bool EndFileTransfer(DeviceRecord& d) { return Command(d, CMD_FILE_END, kNoParameters); }

}  // namespace quavix
