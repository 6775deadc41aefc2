/// @brief Ctrl-C and a polite kill, as a flag the long-running commands look at.
#include "interruption.h"

#include <csignal>

namespace quavix::cli {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "raised from a signal handler");

namespace {

extern "C" void OnInterrupt(int) { interrupted = true; }

}  // namespace

void CatchInterruptions() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace quavix::cli
