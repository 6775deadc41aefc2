/// @brief Largest blocks and filters the analysis objects are built for.
#pragma once

#include <cstdint>

namespace quavix {

// A ceiling well above the largest block the program captures (739328 samples for PstLM) and
// below sizes whose buffers would burden a desktop machine (an analyser of this size needs about
// 110 MB). Larger requests, from a data file say, are refused rather than left to the allocator,
// which on an overcommitting system may "succeed" and fail later.
inline constexpr std::uint32_t kMaxSampleCount = 1u << 22;
inline constexpr std::uint32_t kMaxTaps = 1u << 16;

}  // namespace quavix
