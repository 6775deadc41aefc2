/// @brief How an illuminance reading is shown: its unit label and its number.
#include "colorimetry/illuminance_text.h"

#include <cstdio>

namespace quavix {

std::string_view IlluminanceUnit(bool hasShutter, std::string_view modelName) {
    return hasShutter && modelName != "TX4-AX" ? "Lv" : "Lux";
}

std::string FormatIlluminance(double value) {
    const int decimals = value < 10.0 ? 3 : value < 100.0 ? 2 : value < 1000.0 ? 1 : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace quavix
