/// @brief Eight pending 16-bit commands for the capture worker.
#include "capture/command_ring.h"

namespace quavix {

bool CommandRing::Push(std::uint16_t code) {
    std::lock_guard lock(mutex_);
    // For example, readCount_ 3 and writeCount_ 11 XOR to 8, so the ring is full. Because 65536 is
    // a multiple of 16, wrapping keeps these low bits consistent.
    const bool full = ((readCount_ ^ writeCount_) & 0xF) == 0x8;
    if (full) return false;
    // The low three bits of the counter pick one of the eight slots.
    slots_[writeCount_ & 7] = code;
    ++writeCount_;
    return true;
}

bool CommandRing::Pop(std::uint16_t& code) {
    std::lock_guard lock(mutex_);
    const bool empty = ((readCount_ ^ writeCount_) & 0xF) == 0;
    if (empty) return false;
    code = slots_[readCount_ & 7];
    ++readCount_;
    return true;
}

}  // namespace quavix
