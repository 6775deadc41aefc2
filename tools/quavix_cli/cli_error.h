/// @brief The error that ends a quavix-cli command: a one-line message and an exit code.
#pragma once

#include <string>

namespace quavix::cli {

inline constexpr int kExitFailure = 1;  ///< the command could not do its work (file, meter)
inline constexpr int kExitUsage = 2;    ///< the command line is wrong

struct CliError {
    int exitCode;
    std::string message;
};

}  // namespace quavix::cli
