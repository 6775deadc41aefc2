/// @brief The capture options measure and log share: rate, samples, gain and filter.
#include "capture_settings.h"

#include "analysis/limits.h"

namespace quavix::cli {

CaptureSettings ReadCaptureSettings(const Arguments& args) {
    CaptureSettings s;
    s.rate = static_cast<std::uint32_t>(args.Integer("--rate", 32768, 1, 1000000));
    s.samples = static_cast<std::uint32_t>(args.Integer("--samples", 16384, 4, kMaxSampleCount));
    s.filter = ReadFilterOption(args, s.rate, "--rate");
    s.autoGain = args.Value("--gain").value_or("auto") == "auto";
    s.gainIndex = s.autoGain ? 0 : static_cast<int>(args.Integer("--gain", 1, 1, 4)) - 1;
    return s;
}

}  // namespace quavix::cli
