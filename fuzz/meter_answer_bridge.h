/// @brief A bridge with one meter whose every answer comes from the fuzzer's bytes.
#pragma once

#include "device/device_protocol.h"
#include "device/usb_bridge.h"
#include "device/wire.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace quavix::fuzzing {

/// Follows the host's requests as the meter sees them: which read is a data block and which the
/// answer header, and the sequence number the answer must echo.
class RequestTracker {
public:
    void Written(std::span<const std::uint8_t> data) {
        if (pendingData_ > 0) {  // the data phase of a write command
            pendingData_ -= std::min<std::uint32_t>(pendingData_, static_cast<std::uint32_t>(data.size()));
        } else if (data.size() >= kRequestHeaderSize && wire::GetU32(data, 0) == kRequestMagic) {
            sequence_ = wire::GetU32(data, 4);
            pendingData_ = wire::GetU32(data, 8);
        }
    }
    /// Whether the next read is (part of) a data block; counts it as read.
    bool ReadsData(std::size_t size) {
        if (pendingData_ == 0) return false;
        pendingData_ -= std::min<std::uint32_t>(pendingData_, static_cast<std::uint32_t>(size));
        return true;
    }
    std::uint32_t sequence() const { return sequence_; }

private:
    std::uint32_t sequence_ = 0;
    std::uint32_t pendingData_ = 0;
};

/// Requests are parsed as the meter would; each answer header takes one byte of the input: most
/// values give a well-formed header (status "done" or, for a few values, a refusal) and the rest
/// let the next 16 input bytes stand as the header, so that broken magic and sequence numbers are
/// tried as well. Data blocks are the next input bytes. Once the input is used up every read fails,
/// which ends any loop of the host that waits for the meter.
class MeterAnswerBridge final : public UsbBridge {
public:
    /// Answer bytes from here to kFirstRawHeader give a refusal; from there on a raw header.
    static constexpr std::uint8_t kFirstRefusal = 0xE8;
    static constexpr std::uint8_t kFirstRawHeader = 0xF0;

    explicit MeterAnswerBridge(std::span<const std::uint8_t> input) : input_(input) {}

    int GetNumDevices(std::uint32_t& count) override {
        count = 1;
        return 0;
    }
    int GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer, std::uint32_t) override {
        if (index != 0) return 1;
        std::memset(buffer.data(), 0, buffer.size());
        std::memcpy(buffer.data(), "QVXFUZZ01", 9);
        return 0;
    }
    int Open(std::uint32_t, BridgeHandle& handle) override {
        handle = 1;
        return 0;
    }
    int Close(BridgeHandle) override { return 0; }
    int Write(BridgeHandle, std::span<const std::uint8_t> data, std::uint32_t& written, std::uint32_t) override {
        written = static_cast<std::uint32_t>(data.size());
        requests_.Written(data);
        return 0;
    }
    int Read(BridgeHandle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead, std::uint32_t) override {
        bytesRead = 0;
        if (input_.empty()) return 1;
        if (requests_.ReadsData(buffer.size())) {
            const std::size_t n = std::min(buffer.size(), input_.size());
            std::fill(std::copy_n(input_.begin(), n, buffer.begin()), buffer.end(), std::uint8_t{0});
            input_ = input_.subspan(n);
        } else if (const std::uint8_t choice = Take(); choice < kFirstRawHeader) {
            std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
            wire::PutU32(buffer, 0, kAnswerMagic);
            wire::PutU32(buffer, 4, requests_.sequence());
            wire::PutU16(buffer, 12, choice < kFirstRefusal ? kStatusDone : choice);
        } else {
            for (auto& b : buffer) b = input_.empty() ? 0 : Take();
        }
        bytesRead = static_cast<std::uint32_t>(buffer.size());
        return 0;
    }

private:
    std::uint8_t Take() {
        const std::uint8_t b = input_.front();
        input_ = input_.subspan(1);
        return b;
    }

    std::span<const std::uint8_t> input_;
    RequestTracker requests_;
};

}  // namespace quavix::fuzzing
