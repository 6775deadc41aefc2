/// @brief Numbers and words of the tab-separated measurement data file.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quavix {

/// A token of an optional "-" and digits with at most one "." or "," among them, optionally
/// followed by an exponent ("E+01", "e-3"), as spreadsheets write small and large numbers; with
/// the sign and no exponent the last character must be a digit. A value too large for a double
/// is infinite, one too small for it 0.
std::optional<double> ParseNumber(std::string_view token);

/// The token (a run of characters up to white space) that starts at `at`, after any blanks.
std::string_view TokenAt(std::string_view text, std::size_t at);

}  // namespace quavix
