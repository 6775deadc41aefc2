// A bridge that records every call and answers reads from a prepared byte stream, for tests that
// look at the bytes on the wire.
#pragma once

#include "device/usb_bridge.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quavix::testing {

class ScriptedBridge : public UsbBridge {
public:
    std::uint32_t deviceCount = 1;
    std::string serial = "QVX-0001";
    std::deque<std::uint8_t> toRead;  ///< what the meter sends, in order
    std::vector<std::vector<std::uint8_t>> writes;
    std::vector<std::size_t> readSizes;
    std::vector<std::uint32_t> readLimits, writeLimits;  ///< the time limit of each call
    int failWriteCall = -1;  ///< index of the write call that fails
    int failReadCall = -1;   ///< index of the read call that fails
    int opens = 0;
    int closes = 0;
    std::function<void()> onCount;  ///< runs inside GetNumDevices

    void Queue(const std::vector<std::uint8_t>& bytes) { toRead.insert(toRead.end(), bytes.begin(), bytes.end()); }
    /// Every byte written, in order.
    std::vector<std::uint8_t> Written() const {
        std::vector<std::uint8_t> all;
        for (const auto& w : writes) all.insert(all.end(), w.begin(), w.end());
        return all;
    }

    int GetNumDevices(std::uint32_t& count) override {
        if (onCount) onCount();
        count = deviceCount;
        return 0;
    }
    int GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer, std::uint32_t) override {
        if (index >= deviceCount) return 1;
        std::memset(buffer.data(), 0, buffer.size());
        std::memcpy(buffer.data(), serial.data(), std::min(serial.size(), buffer.size() - 1));
        return 0;
    }
    int Open(std::uint32_t, BridgeHandle& handle) override {
        ++opens;
        handle = 7;
        return 0;
    }
    int Close(BridgeHandle) override {
        ++closes;
        return 0;
    }
    int Read(BridgeHandle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead, std::uint32_t timeoutMs) override {
        bytesRead = 0;
        readSizes.push_back(buffer.size());
        readLimits.push_back(timeoutMs);
        if (static_cast<int>(readSizes.size()) - 1 == failReadCall || toRead.size() < buffer.size()) return 1;
        for (auto& b : buffer) {
            b = toRead.front();
            toRead.pop_front();
        }
        bytesRead = static_cast<std::uint32_t>(buffer.size());
        return 0;
    }
    int Write(BridgeHandle, std::span<const std::uint8_t> data, std::uint32_t& bytesWritten,
              std::uint32_t timeoutMs) override {
        writes.emplace_back(data.begin(), data.end());
        writeLimits.push_back(timeoutMs);
        bytesWritten = 0;
        if (static_cast<int>(writes.size()) - 1 == failWriteCall) return 1;
        bytesWritten = static_cast<std::uint32_t>(data.size());
        return 0;
    }
};

}  // namespace quavix::testing
