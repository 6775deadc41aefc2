/// @brief A meter's identity, capability flags, calibration values and fixture information.
#include "device/device_identity.h"

#include "device/device_protocol.h"
#include "device/meter_operations.h"
#include "device/wire.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace quavix {

namespace {

//   code  name        shutter measure darkCalForm fixture family
constexpr std::array kModels = {
    ModelInfo{0xA2, "TX4-B", false, false, false, false},   ModelInfo{0xA3, "TX4-A", false, false, false, false},
    ModelInfo{0xA4, "HQ-40", false, false, false, false},   ModelInfo{0xA5, "TX4-C", false, false, false, false},
    ModelInfo{0xA7, "TX4-BMAX", false, false, false, false}, ModelInfo{0xA8, "LW-15", false, false, false, false},
    ModelInfo{0xA9, "CQ60", false, false, false, false},    ModelInfo{0xAA, "GP1-B", false, false, false, false},
    ModelInfo{0xAB, "QA200", false, false, false, false},   ModelInfo{0xAC, "TX4-BX", false, false, false, false},
    ModelInfo{0xAD, "TX4-AX", true, true, false, false},    ModelInfo{0xAE, "CQ61", false, false, false, false},
    ModelInfo{0xAF, "HZ6-B", false, false, false, false},   ModelInfo{0xB0, "LZ6-B", false, false, false, false},
    ModelInfo{0xB1, "WS103", false, false, false, false},   ModelInfo{0xB2, "FL2-B", false, false, false, false},
    ModelInfo{0xB3, "HQ-50", false, false, false, false},   ModelInfo{0xB4, "GP2-B", true, false, false, false},
    ModelInfo{0xC1, "TX6-K", true, true, true, true},       ModelInfo{0xC2, "DV1-B", true, true, true, true},
    ModelInfo{0xC5, "DV1-B", true, true, true, true},
};
// Returned for every code missing from kModels; its code field is 0, not the code that was looked
// up.
constexpr ModelInfo kUnknownModel{0, "TX4-F", false, false, false, false};

// The file is a few dozen bytes; a meter announcing more is not believed.
constexpr std::uint32_t kMaxFixtureFileSize = 4096;
// Each line of the fixture file is parsed in a buffer of this many bytes (terminator included).
constexpr std::size_t kFixtureLineBuffer = 140;

// Read in this order by ReadCalibration, the value of entry i going to optionBytes[i].
constexpr std::array<std::uint8_t, 7> kOptionRegisters = {8, 5, 25, 26, 29, 30, 30};

// Truncation toward zero of a size the meter reports as a float; what no int32 holds is 0.
std::int32_t TruncatedSize(float value) {
    // NaN, infinities and magnitudes from 2147483520 up give 0. Otherwise the cast truncates:
    // 401.7 gives 401 and -3.9 gives -3.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483520.0f) return 0;
    return static_cast<std::int32_t>(value);
}

// A decimal integer as the C library reads one: leading blanks, optional sign, then digits.
std::int32_t LeadingInteger(std::string_view text) {
    // For example, " 12abc" gives 12, "-5" gives -5, and "x" or an out-of-range number gives 0,
    // because from_chars then leaves value as it was.
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // std::from_chars takes no leading plus, so it is skipped here; a minus is left for
    // from_chars.
    if (at < text.size() && text[at] == '+') ++at;
    std::int32_t value = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), value);
    return value;
}

}  // namespace

// Linear search where the first row with a matching code wins. 0xC2 and 0xC5 are separate rows
// that share one name.
const ModelInfo& LookUpModel(std::uint16_t modelCode) {
    for (const ModelInfo& m : kModels)
        if (m.code == modelCode) return m;
    return kUnknownModel;
}

// Example: bytes 31, 30 and 29 holding 1, 2 and 3 give 10203.
std::uint32_t FirmwareNumber(const DeviceRecord& d) {
    return d.deviceInfo[31] * 10000u + d.deviceInfo[30] * 100u + d.deviceInfo[29];
}

// The fixture file is read after the model name is set but before the flags are copied. The burst
// pair runs only after the flags are in place, and each WaitReady happens only if its burst was
// accepted.
void IdentifyDevice(DeviceRecord& d) {
    const auto info = std::span<const std::uint8_t>(d.deviceInfo);
    d.spectralPoints = TruncatedSize(wire::GetF32(info, 4));
    d.wavelengthStart = TruncatedSize(wire::GetF32(info, 8));
    d.wavelengthEnd = TruncatedSize(wire::GetF32(info, 12));
    d.modelCode = wire::GetU16(info, 20);
    d.idNumber = 0;
    // Reset here because the model table's flag below may be overridden later by ReadCalibration's
    // own read.
    d.darkCalForm = false;

    const ModelInfo& model = LookUpModel(d.modelCode);
    d.modelName = std::string(model.name);
    if (model.fixtureFamily) ReadFixtureInfo(d);
    d.hasShutter = model.hasShutter;
    d.measureFlag = model.measureFlag;
    d.darkCalForm = model.darkCalForm;
    if (model.fixtureFamily) {
        if (MeasureBurst(d)) WaitReady(d, kMeasureBudget, kMeasurePause);
        if (CaptureBurst(d)) WaitReady(d, kMeasureBudget, kMeasurePause);
    }

    // A 16-bit value at the offset is added to 'A': 0 gives 'A' and 1 gives 'B'.
    const auto letter = [&](std::size_t at) { return static_cast<char>('A' + wire::GetU16(info, at)); };
    char text[64];
    std::snprintf(text, sizeof text, "HWVer:1.%d.%d%c%c", info[23], info[22], letter(36), letter(38));
    d.hwVersionText = text;
    // A nonzero byte 28 adds a build suffix: 1, 2, 3 with 4 gives "FWVer:1.2.3.B4".
    if (info[28] != 0)
        std::snprintf(text, sizeof text, "FWVer:%d.%d.%d.B%d", info[31], info[30], info[29], info[28]);
    else
        std::snprintf(text, sizeof text, "FWVer:%d.%d.%d", info[31], info[30], info[29]);
    d.fwVersionText = text;
    d.meterSerial = std::string(wire::GetText(info.subspan(40, 20)));
}

// The defaults are written first, so any read that fails or is not offered leaves gains of 1.0 and
// the identity matrix.
void ReadCalibration(DeviceRecord& d) {
    d.gainX = d.gainY = d.gainZ = d.gainL = 1.0f;
    d.correctionMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Codes 193 (0xC1) and 194 (0xC2) take both read groups whatever their protocol version.
    const bool fixtureFamily = d.modelCode == 193 || d.modelCode == 194;
    if (d.protocolVersion >= 0x0106 || fixtureFamily) {
        if (const auto gains = ReadGains(d)) {
            d.gainX = gains->x;
            d.gainY = gains->y;
            d.gainZ = gains->z;
            d.gainL = gains->l;
        }
    }
    if (d.protocolVersion >= 0x0107 || fixtureFamily) {
        // The matrix is read only when its ID was read. The dark-calibration form replaces the
        // model flag only when the meter returned it.
        if (const auto id = ReadMatrixId(d))
            if (const auto matrix = ReadMatrix(d, *id)) d.correctionMatrix = matrix->values;
        if (const auto form = ReadDarkCalForm(d)) d.darkCalForm = *form != 0;
    }
    // The first register is read whatever happens; from the second on, a failure ends the reads.
    for (std::size_t i = 0; i < kOptionRegisters.size(); ++i) {
        // If index 0 fails, reading goes on with index 1. If index 3 fails, indices 4 to 6 keep
        // what they held.
        const auto value = ReadRegister(d, kOptionRegisters[i]);
        if (value) d.optionBytes[i] = *value;
        else if (i > 0) break;
    }
}

void ReadFixtureInfo(DeviceRecord& d) {
    const std::uint32_t size = ReadFileSize(d, kFixtureFilePath);
    // A size of 0 means the meter has no such file.
    if (size == 0) {
        d.fixtureInfo = {0, 1, "00001"};
        return;
    }
    // A size too large leaves fixtureInfo unchanged, as a failed ReadDeviceFile does.
    if (size > kMaxFixtureFileSize) return;
    std::vector<std::uint8_t> text(size);
    if (ReadDeviceFile(d, text, kFixtureFilePath)) d.fixtureInfo = ParseFixtureText(text);
}

FixtureInfo ParseFixtureText(std::span<const std::uint8_t> text) {
    FixtureInfo info;
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    std::size_t start = 0;
    for (int line = 0; line < 3; ++line) {
        const std::size_t end = all.find("\r\n", start);
        // The content before CR LF must be at most 139 bytes, so that it fits the 140-byte buffer
        // with its terminator.
        if (end == std::string_view::npos || end - start >= kFixtureLineBuffer) break;
        const std::string_view content = all.substr(start, end - start);
        const std::size_t colon = content.find(':');
        if (colon == std::string_view::npos) break;
        // The value starts after the first colon, so "Ver:3\r\nID:7\r\nSN:A12\r\n" gives version
        // 3, ID 7 and serial "A12".
        const std::string_view value = content.substr(colon + 1);
        if (line == 0) info.version = LeadingInteger(value);
        if (line == 1) info.id = LeadingInteger(value);
        // The serial is cut at the first NUL byte, if the line has one.
        if (line == 2) info.serial = std::string(value.substr(0, value.find('\0')));
        // Skips the CR LF, so the next line starts right after it.
        start = end + 2;
    }
    return info;
}

}  // namespace quavix
