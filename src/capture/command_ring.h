/// @brief Eight pending 16-bit commands for the capture worker.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

namespace quavix {

/// The counters only grow (wrapping at 65536): the ring is empty when their low four bits are
/// equal, and full when the writer is eight ahead (low three bits equal, bit 3 different).
class CommandRing {
public:
    /// False, dropping the code, when the ring is full.
    bool Push(std::uint16_t code);
    /// False when the ring is empty.
    bool Pop(std::uint16_t& code);

private:
    std::mutex mutex_;
    std::uint16_t readCount_ = 0;
    std::uint16_t writeCount_ = 0;
    std::array<std::uint16_t, 8> slots_{};
};

}  // namespace quavix
