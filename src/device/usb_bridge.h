/// @brief The operations of a USB-bridge library, as the transport calls them.
#pragma once

#include <cstdint>
#include <span>

namespace quavix {

/// Opaque handle of one opened meter, returned by Open and passed back to every other call.
using BridgeHandle = std::uint32_t;

/// A USB-bridge library: meters are counted and named by index (valid until the attached set
/// changes), opened into handles, and moved bytes through. Every read and write carries its own
/// time limit in milliseconds, so that transfers on several meters at once cannot change each
/// other's; a limit of 0 is refused, since a transfer without one could wait on a silent meter
/// for ever. Every operation returns a status: 0 for success, anything else for failure.
class UsbBridge {
public:
    static constexpr std::size_t kProductStringSize = 256;

    virtual ~UsbBridge() = default;

    /// Number of attached meters.
    virtual int GetNumDevices(std::uint32_t& count) = 0;
    /// Zero-terminated product string of meter `index`; option 0 asks for its serial string.
    virtual int GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer,
                                 std::uint32_t option) = 0;
    virtual int Open(std::uint32_t index, BridgeHandle& handle) = 0;
    virtual int Close(BridgeHandle handle) = 0;
    /// Reads exactly buffer.size() bytes within timeoutMs.
    virtual int Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead,
                     std::uint32_t timeoutMs) = 0;
    /// Writes all of data within timeoutMs.
    virtual int Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& bytesWritten,
                      std::uint32_t timeoutMs) = 0;
};

}  // namespace quavix
