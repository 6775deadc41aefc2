/// @brief Lines of comma-separated values as RFC 4180 has them.
#pragma once

#include <span>
#include <string>

namespace quavix {

/// The cells as one line ending in CR LF; a cell with a comma, a quote or a line break is quoted,
/// its quotes doubled.
std::string CsvLine(std::span<const std::string> cells);

}  // namespace quavix
