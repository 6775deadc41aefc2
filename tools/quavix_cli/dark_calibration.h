/// @brief --dark: the dark calibration a capture starts with.
#pragma once

#include "arguments.h"
#include "json_writer.h"
#include "meter_session.h"

#include <array>
#include <optional>

namespace quavix::cli {

using DarkOffsets = std::array<float, FlickerSampler::kGainCount>;

/// With --dark, the dark offsets of the meter's four gain ranges in volts, measured at the
/// sampling frequency of `block`; none without it. A meter with a shutter closes it; for one
/// without, the user is asked on the terminal to cover the sensor and to uncover it afterwards,
/// and the meter's own dark calibration runs first. The offsets are printed unless --json.
/// A CliError when the meter fails or sees light (the offsets it had stay), or when nobody can
/// be asked (stdin is not a terminal).
std::optional<DarkOffsets> DarkCalibrationFor(const Arguments& args, MeterSession& session, const DeviceRecord& meter,
                                              FlickerAnalyser& block);

/// "darkOffsets": [gain 1, ..., gain 4] when there are offsets.
void DarkOffsetsJson(JsonWriter& json, const std::optional<DarkOffsets>& offsets);

}  // namespace quavix::cli
