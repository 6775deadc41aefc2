/// @brief The meter's request/answer exchange and its single commands.
#pragma once

#include "device/device_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quavix {

inline constexpr std::uint32_t kRequestMagic = 0x55443322;
inline constexpr std::uint32_t kAnswerMagic = 0x55443311;
inline constexpr std::uint16_t kStatusDone = 0x8000;
inline constexpr std::uint32_t kRequestHeaderSize = 24;
inline constexpr std::uint32_t kAnswerSize = 16;
inline constexpr std::uint32_t kTransferTimeoutMs = 5000;

/// Codes left in lastError by a failed exchange (0: the answer header did not arrive).
enum ExchangeError : std::uint16_t {
    kErrorRequestNotWritten = 0x5001,
    kErrorDataPhase = 0x5002,
    kErrorStatus = 0x5003,
    kErrorMagic = 0x5004,
    kErrorSequence = 0x5005,
};

enum class DataPhase { None, Read, Write };

/// Sends the request built in device.request, moves `data` in the given direction and checks the
/// answer header. On failure lastError says why and lastCommand holds the request's wire code.
/// The caller holds deviceLock.
bool DeviceExchange(DeviceRecord& device, std::span<std::uint8_t> data, DataPhase direction);

// Single commands. Each takes deviceLock for its one exchange; a command that the meter's
// protocol generation lacks is not sent and fails.

bool Ping(DeviceRecord& device);
/// Stores protocolVersion and the commandColumn that follows from it.
bool QueryProtocolVersion(DeviceRecord& device);
bool ReadDeviceInfo(DeviceRecord& device);
/// Stores the block, configKind and pixelCount.
bool ReadConfig(DeviceRecord& device);
/// The spectrum answer (16 header bytes and 4 per spectral point) into `data`.
bool ReadSpectrumBlock(DeviceRecord& device, std::span<std::uint8_t> data);
/// The raw pixel answer (4 header bytes and 2 per pixel) into `data`.
bool ReadPixelBlock(DeviceRecord& device, std::span<std::uint8_t> data);
/// The busy word of the status: 1 while the meter works on its last command.
std::optional<std::uint32_t> ReadStatus(DeviceRecord& device);
bool MeasureShort(DeviceRecord& device, std::uint16_t timeSetting, std::uint16_t mode);
bool Measure(DeviceRecord& device, std::uint32_t timeSetting, std::uint32_t mode, std::uint32_t reservedWord,
             std::uint32_t flagWord);
bool DarkCalA(DeviceRecord& device);
bool DarkCalB(DeviceRecord& device);
bool SetShutter(DeviceRecord& device, bool open);
std::optional<std::uint8_t> ReadRegister(DeviceRecord& device, std::uint8_t address);

struct ChannelGains {
    float x, y, z, l;
};
std::optional<ChannelGains> ReadGains(DeviceRecord& device);
std::optional<std::uint32_t> ReadMatrixId(DeviceRecord& device);

struct CorrectionMatrix {
    std::string name;
    std::array<double, 9> values;  ///< row by row
};
std::optional<CorrectionMatrix> ReadMatrix(DeviceRecord& device, std::uint32_t matrixId);
std::optional<std::uint32_t> ReadDarkCalForm(DeviceRecord& device);
bool FlickerStart(DeviceRecord& device, std::uint32_t rate, std::uint32_t sampleCount, std::uint32_t gainIndex);
/// Reads samples.size() 16-bit samples.
bool FlickerRead(DeviceRecord& device, std::span<std::uint16_t> samples);
bool MeasureBurst(DeviceRecord& device);
bool CaptureBurst(DeviceRecord& device);
/// Stores fileChunkSize.
bool QueryFileChunkSize(DeviceRecord& device);
/// Selects a file by its absolute path on the meter.
bool SelectFile(DeviceRecord& device, std::string_view path);

struct FileInfo {
    bool exists;
    std::uint32_t size;
};
std::optional<FileInfo> QueryFileInfo(DeviceRecord& device);
bool OpenFileTransfer(DeviceRecord& device, std::uint32_t byteCount);
bool ReadFileChunk(DeviceRecord& device, std::span<std::uint8_t> chunk);
bool EndFileTransfer(DeviceRecord& device);

}  // namespace quavix
