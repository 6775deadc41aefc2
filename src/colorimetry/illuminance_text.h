/// @brief How an illuminance reading is shown: its unit label and its number.
#pragma once

#include <string>
#include <string_view>

namespace quavix {

/// "Lv" for a meter with a shutter other than the TX4-AX, "Lux" for every other meter.
std::string_view IlluminanceUnit(bool hasShutter, std::string_view modelName);

/// The value with 3 decimals below 10, 2 below 100, 1 below 1000 and none above. The number of
/// decimals is chosen from the unrounded value, so 9.9996 reads "10.000".
std::string FormatIlluminance(double value);

}  // namespace quavix
