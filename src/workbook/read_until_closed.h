/// @brief Reading what another process sends on a pipe, within a deadline and a size bound.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace quavix {

/// Everything written to `fd` until its writer closes it; none when the deadline passes first,
/// reading fails or more than `maxBytes` come.
std::optional<std::string> ReadUntilClosed(int fd, std::chrono::steady_clock::time_point deadline,
                                           std::size_t maxBytes);

}  // namespace quavix
