/// @brief Numbers and keyed lines of the tab-separated measurement data file.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quavix {

/// A token of an optional "-" and digits with at most one "." or "," among them; with the sign the
/// last character must be a digit. There is no exponent form.
std::optional<double> ParseNumber(std::string_view token);

/// The token (a run of characters up to white space) that starts at `at`, after any blanks.
std::string_view TokenAt(std::string_view text, std::size_t at);

/// Position of the first token (a run of characters between white space) equal to `word`.
std::optional<std::size_t> FindToken(std::string_view text, std::string_view word);

struct KeyedValue {
    double value;
    std::size_t nextLine;  ///< position of the line after the one found
};

/// From `from` on, the first line whose text up to its first TAB is exactly `key` and whose token
/// after the TAB is a number. Lines end with LF, optionally preceded by CR.
std::optional<KeyedValue> FindKey(std::string_view text, std::size_t from, std::string_view key);

}  // namespace quavix
