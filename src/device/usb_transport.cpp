/// @brief Counting, naming, opening and closing meters behind the bridge, and moving bytes in chunks.
#include "device/usb_transport.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quavix {

namespace {

// Sets the time limits of one transfer and puts the previous pair back afterwards, whatever the
// outcome: the limits are library-wide, so a failed transfer must not leave its own behind.
class TimeoutScope {
public:
    TimeoutScope(UsbBridge& bridge, std::uint32_t readMs, std::uint32_t writeMs) : bridge_(bridge) {
        bridge_.GetTimeouts(savedRead_, savedWrite_);
        bridge_.SetTimeouts(readMs, writeMs);
    }
    ~TimeoutScope() { bridge_.SetTimeouts(savedRead_, savedWrite_); }
    TimeoutScope(const TimeoutScope&) = delete;
    TimeoutScope& operator=(const TimeoutScope&) = delete;

private:
    UsbBridge& bridge_;
    std::uint32_t savedRead_ = 0;
    std::uint32_t savedWrite_ = 0;
};

// Moves `length` bytes in chunks of at most kChunk; the position advances by the chunk asked for.
template <typename Transfer>
bool Chunked(std::size_t length, std::uint32_t& moved, Transfer transfer) {
    moved = 0;
    for (std::size_t done = 0; done < length;) {
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(length - done, UsbTransport::kChunk));
        if (!transfer(done, chunk)) return false;
        done += chunk;
        moved += chunk;
    }
    return true;
}

}  // namespace

bool UsbTransport::TransportLock::TryLockFor(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!released_.wait_for(lock, wait, [this] { return !held_; })) return false;
    held_ = true;
    return true;
}

void UsbTransport::TransportLock::Unlock() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    released_.notify_one();
}

// The transport lock for one operation, if it could be taken within the wait.
class UsbTransport::Hold {
public:
    explicit Hold(UsbTransport& t) : lock_(t.lock_), held_(lock_.TryLockFor(t.lockWait_)) {}
    ~Hold() {
        if (held_) lock_.Unlock();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    explicit operator bool() const { return held_; }

private:
    TransportLock& lock_;
    bool held_;
};

bool UsbTransport::Init() {
    bridge_.SetTimeouts(kStartTimeoutMs, kStartTimeoutMs);
    return true;
}

int UsbTransport::CountLocked() {
    std::uint32_t count = 0;
    if (bridge_.GetNumDevices(count) != 0) return -1;
    return static_cast<int>(std::min<std::uint32_t>(count, 0x7FFFFFFF));
}

int UsbTransport::DeviceCount() {
    const Hold hold(*this);
    return hold ? CountLocked() : -1;
}

std::optional<std::string> UsbTransport::DeviceSerial(std::uint32_t index, std::size_t capacity) {
    std::array<char, UsbBridge::kProductStringSize> text{};
    {
        const Hold hold(*this);
        if (!hold || bridge_.GetProductString(index, text, 0) != 0) return std::nullopt;
    }
    const std::size_t length = strnlen(text.data(), text.size());
    if (length > capacity) return std::nullopt;
    return std::string(text.data(), length);
}

bool UsbTransport::Open(BridgeHandle& handle, std::uint32_t index) {
    const Hold hold(*this);
    return hold && CountLocked() > 0 && bridge_.Open(index, handle) == 0;
}

bool UsbTransport::Close(BridgeHandle handle) {
    const Hold hold(*this);
    // No count first: a handle whose meter was pulled out still holds the bridge's resources.
    return hold && bridge_.Close(handle) == 0;
}

bool UsbTransport::Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& written,
                            std::uint32_t timeoutMs) {
    TimeoutScope timeouts(bridge_, 0, timeoutMs);
    return Chunked(data.size(), written, [&](std::size_t at, std::uint32_t chunk) {
        std::uint32_t moved = 0;
        return bridge_.Write(handle, data.subspan(at, chunk), moved) == 0;
    });
}

bool UsbTransport::Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& count,
                           std::uint32_t timeoutMs) {
    TimeoutScope timeouts(bridge_, timeoutMs, 0);
    return Chunked(buffer.size(), count, [&](std::size_t at, std::uint32_t chunk) {
        std::uint32_t moved = 0;
        return bridge_.Read(handle, buffer.subspan(at, chunk), moved) == 0;
    });
}

}  // namespace quavix
