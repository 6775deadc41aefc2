/// @brief The seven figure names the workspace shows, kept in section "FLK_INFO" of the configuration file.
#pragma once

#include "config/ini_file.h"

#include <array>
#include <string>

namespace quavix {

inline constexpr int kFlickerColumns = 7;
using FlickerColumns = std::array<std::string, kFlickerColumns>;

/// Keys "COLUMN1" to "COLUMN7" of section "FLK_INFO", each with its default when missing:
/// "contrast", "contrast dB", "RMS %", "RMS dB", "Jeita %", "Jeita dB", "Vesa %".
FlickerColumns ReadFlickerColumns(const IniFile& ini);
/// Sets the seven keys (the file is written by the caller's Save).
void WriteFlickerColumns(IniFile& ini, const FlickerColumns& columns);

}  // namespace quavix
