/// @brief The capture options measure and log share: rate, samples, gain and filter.
#pragma once

#include "arguments.h"
#include "filter_option.h"

#include <cstdint>
#include <set>
#include <string>

namespace quavix::cli {

/// The value options ReadCaptureSettings reads.
inline const std::set<std::string> kCaptureOptions = {"--rate", "--samples", "--gain", "--filter"};

struct CaptureSettings {
    std::uint32_t rate = 32768;
    std::uint32_t samples = 16384;
    bool autoGain = true;
    int gainIndex = 0;
    FilterOption filter;
};

/// "--rate HZ", "--samples N", "--gain 1-4|auto" and "--filter HZ", with their defaults; a usage
/// error for a value out of range.
CaptureSettings ReadCaptureSettings(const Arguments& args);

}  // namespace quavix::cli
