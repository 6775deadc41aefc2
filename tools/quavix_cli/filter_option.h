/// @brief "--filter HZ": the FIR low-pass of a command, checked against the sampling frequency.
#pragma once

#include "arguments.h"

#include <cstdint>
#include <string>

namespace quavix::cli {

struct FilterOption {
    bool on = false;
    double cutoffHz = 1000.0;  ///< the cut-off the analyser is made with (unused when off)
};

/// The filter asked for: off without "--filter"; with it, a whole number of hertz above 0 and
/// below half of `sampleRate` (a low-pass has its edge nowhere else), else a usage error that
/// names `rateName`.
FilterOption ReadFilterOption(const Arguments& args, std::uint32_t sampleRate, const std::string& rateName);

}  // namespace quavix::cli
