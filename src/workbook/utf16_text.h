/// @brief A spreadsheet's "Unicode text" (UTF-16 little-endian with its byte-order mark).
#pragma once

#include "workbook/conversion.h"

#include <span>

namespace quavix {

/// The text in UTF-8, every line ending in CR LF whether it ended in CR LF or LF. Refused: an odd
/// number of bytes, a surrogate without its partner, more text than the converted-text bound.
Conversion ConvertUtf16Text(std::span<const char> bytes);

}  // namespace quavix
