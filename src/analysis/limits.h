/// @brief Largest blocks and filters the analysis objects are built for.
#pragma once

#include <cstdint>

namespace quavix {

// A ceiling well above the largest block the program captures (739328 samples for PstLM) and
// below sizes whose buffers would exhaust a desktop machine: a request above it is refused rather
// than left to the allocator, which on an overcommitting system may "succeed" and fail later.
inline constexpr std::uint32_t kMaxSampleCount = 1u << 24;
inline constexpr std::uint32_t kMaxTaps = 1u << 16;

}  // namespace quavix
