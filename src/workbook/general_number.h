/// @brief A number as a spreadsheet shows it in the General format of a standard-width cell.
#pragma once

#include <string>

namespace quavix {

/// At most 11 characters (a minus sign aside): the shortest fixed notation that fits, else ten
/// significant digits, else scientific with five decimals ("1.23457E+11"). 1024 gives "1024",
/// 1.2 gives "1.2", 0.000001 gives "0.000001".
std::string GeneralNumberText(double value);

}  // namespace quavix
