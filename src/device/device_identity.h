/// @brief A meter's identity, capability flags, calibration values and fixture information.
#pragma once

#include "device/device_record.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace quavix {

inline constexpr std::string_view kFixtureFilePath = "/SYS1/RG874_Info.CFG";

struct ModelInfo {
    std::uint16_t code;
    std::string_view name;
    bool hasShutter;
    bool measureFlag;
    bool darkCalForm;
    bool fixtureFamily;  ///< the TX6-K family: fixture file and burst pair at open
};

/// The model table's row for a code; unknown codes are "TX4-F" with no flags.
const ModelInfo& LookUpModel(std::uint16_t modelCode);

/// Sizes, model name and flags, version texts and serial number from the device information
/// block; for the TX6-K family also the fixture file and the burst pair.
void IdentifyDevice(DeviceRecord& device);
/// Channel gains, correction matrix, dark-calibration form and option registers, as far as the
/// meter offers them; defaults (1.0, identity) otherwise.
void ReadCalibration(DeviceRecord& device);
/// The fixture information file; defaults (version 0, ID 1, serial "00001") when the meter has
/// none, all zero when it cannot be read.
void ReadFixtureInfo(DeviceRecord& device);
/// Lines "Ver:n", "ID:n", "SN:text", each ended by CR LF, taken by position. A line without CR LF,
/// without ":" or longer than the line buffer ends the parse; the fields before it are kept.
FixtureInfo ParseFixtureText(std::span<const std::uint8_t> text);
/// first × 10000 + second × 100 + third of the firmware version.
std::uint32_t FirmwareNumber(const DeviceRecord& device);

}  // namespace quavix
