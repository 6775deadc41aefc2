/// @brief Counting, naming, opening and closing meters behind the bridge, and moving bytes in chunks.
#pragma once

#include "device/usb_bridge.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace quavix {

/// Enumeration, serial queries, open and close are serialised by one transport lock, waited for
/// at most a few seconds; reads and writes take no lock (the device record serialises them per
/// meter) and move at most kChunk bytes per bridge call.
class UsbTransport {
public:
    static constexpr std::uint32_t kChunk = 1024;
    static constexpr std::uint32_t kStartTimeoutMs = 5000;
    static constexpr std::chrono::milliseconds kLockWait{3000};

    explicit UsbTransport(UsbBridge& bridge, std::chrono::milliseconds lockWait = kLockWait)
        : bridge_(bridge), lockWait_(lockWait) {}

    /// Sets the bridge's time limits to 5000 ms for reads and writes.
    bool Init();
    /// Number of attached meters, or -1 when the lock or the bridge failed.
    int DeviceCount();
    /// Serial string of meter `index`; none when the lock or the bridge failed or the string is
    /// longer than `capacity` characters.
    std::optional<std::string> DeviceSerial(std::uint32_t index, std::size_t capacity);
    /// Fails, without opening, when no meter is attached.
    bool Open(BridgeHandle& handle, std::uint32_t index);
    /// Closes the handle also when its meter, or every meter, has gone.
    bool Close(BridgeHandle handle);
    /// `written` receives the bytes of the chunks that succeeded; false at the first failed chunk.
    bool Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& written,
                  std::uint32_t timeoutMs);
    /// `count` receives the bytes of the chunks that succeeded; false at the first failed chunk.
    bool Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& count, std::uint32_t timeoutMs);

private:
    // A lock that can be waited for with a time limit, built on a mutex and a condition variable
    // (rather than std::timed_mutex, whose timed wait the thread sanitizer cannot follow).
    class TransportLock {
    public:
        bool TryLockFor(std::chrono::milliseconds wait);
        void Unlock();

    private:
        std::mutex mutex_;
        std::condition_variable released_;
        bool held_ = false;
    };
    class Hold;

    int CountLocked();

    UsbBridge& bridge_;
    TransportLock lock_;
    std::chrono::milliseconds lockWait_;
};

}  // namespace quavix
