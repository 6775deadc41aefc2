/// @brief Little-endian fields of the meter's frames and data blocks.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace quavix::wire {

// Reads and writes little-endian integers, floats and zero-terminated texts at byte offsets within
// a meter's frames and data blocks. Each getter builds its value from the lowest byte up, and each
// putter splits it back the same way, so a Put followed by a Get at the same offset returns the
// value. For example, the bytes 0x34, 0x12 read as 0x1234. Floats travel as their bit patterns.
// Offsets are not checked here, so the caller must leave 2, 4 or 8 bytes of room.
inline std::uint16_t GetU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t GetU32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline float GetF32(std::span<const std::uint8_t> b, std::size_t at) { return std::bit_cast<float>(GetU32(b, at)); }

inline void PutU16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutF32(std::span<std::uint8_t> b, std::size_t at, float v) { PutU32(b, at, std::bit_cast<std::uint32_t>(v)); }

/// A 64-bit float sent as two 32-bit little-endian words, the high word first.
inline double GetSplitF64(std::span<const std::uint8_t> b, std::size_t at) {
    const std::uint64_t high = GetU32(b, at);
    const std::uint64_t low = GetU32(b, at + 4);
    // The first word fills the upper 32 bits and the second the lower.
    return std::bit_cast<double>((high << 32) | low);
}
inline void PutSplitF64(std::span<std::uint8_t> b, std::size_t at, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    PutU32(b, at, static_cast<std::uint32_t>(bits >> 32));
    PutU32(b, at + 4, static_cast<std::uint32_t>(bits));
}

/// Zero-terminated text of at most field.size() - 1 characters (a missing terminator is supplied).
inline std::string_view GetText(std::span<const std::uint8_t> field) {
    const auto* chars = reinterpret_cast<const char*>(field.data());
    // The last byte is never counted, so an 8-byte field with no zero yields 7 characters, and an
    // empty field yields none.
    const std::size_t room = field.empty() ? 0 : field.size() - 1;
    return {chars, strnlen(chars, room)};
}

}  // namespace quavix::wire
