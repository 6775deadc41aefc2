/// @brief "--filter HZ": the FIR low-pass of a command, checked against the sampling frequency.
#include "filter_option.h"

#include "cli_error.h"

#include <limits>

namespace quavix::cli {

FilterOption ReadFilterOption(const Arguments& args, std::uint32_t sampleRate, const std::string& rateName) {
    if (!args.Value("--filter")) return {};
    const long long cutoff = args.Integer("--filter", 1000, 1, std::numeric_limits<std::int32_t>::max());
    if (2 * cutoff >= sampleRate)
        throw CliError{kExitUsage, "--filter " + std::to_string(cutoff) + ": the cut-off must lie below half of " +
                                       rateName + " (" + std::to_string(sampleRate) + " Hz)"};
    return {true, static_cast<double>(cutoff)};
}

}  // namespace quavix::cli
