// Waits for a condition that another thread brings about: polled until it holds, failing only
// after a deadline far beyond what it should take (the slowest wait in the suite takes about a
// second under the thread sanitizer), so that a loaded machine cannot make it fail.
#pragma once

#include <chrono>
#include <thread>

namespace quavix::testing {

template <typename Condition>
bool Eventually(Condition condition) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

}  // namespace quavix::testing
