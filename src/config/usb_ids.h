/// @brief Further USB meter IDs kept in the configuration file.
#pragma once

#include <string>
#include <vector>

namespace quavix {

/// The texts of section "USB", key "IDS" of the configuration file: VID:PID pairs separated by
/// commas, blanks around each dropped; empty when there is no such key or file.
std::vector<std::string> ConfiguredUsbIds();

}  // namespace quavix
