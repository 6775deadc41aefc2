/// @brief A number as a spreadsheet shows it in the General format of a standard-width cell.
#pragma once

#include <string>

namespace quavix {

/// At most 11 characters (a minus sign aside): the shortest fixed notation that fits, else fixed
/// notation rounded to what the cell holds (at most ten significant digits, and no fewer than
/// scientific notation shows), else scientific with five decimals ("1.23457E+11"). 1024 gives
/// "1024", 1.2 gives "1.2", 0.000001 gives "0.000001", 1/3 gives "0.333333333".
std::string GeneralNumberText(double value);

}  // namespace quavix
