/// @brief Ctrl-C and a polite kill, as a flag the long-running commands look at.
#pragma once

#include <atomic>

namespace quavix::cli {

/// Raised by SIGINT or SIGTERM once CatchInterruptions has run; a command under way ends at its
/// next look at it (and a capture given it as its cancel flag gives up at its next block fetch).
extern std::atomic<bool> interrupted;

/// From now on SIGINT and SIGTERM raise `interrupted` instead of ending the process.
void CatchInterruptions();

}  // namespace quavix::cli
