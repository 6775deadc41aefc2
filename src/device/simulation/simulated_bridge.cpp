/// @brief A USB bridge whose meters are simulated: they can be plugged in and out at any moment.
#include "device/simulation/simulated_bridge.h"

#include <algorithm>
#include <cstring>

namespace quavix {

namespace {

// Status codes these bridge methods return under the UsbBridge interface.
constexpr int kOk = 0;
constexpr int kFailed = 1;

}  // namespace

// The meter is built outside the lock and shares the bridge's clock.
std::shared_ptr<SimulatedMeter> SimulatedBridge::Attach(SimulatedMeterConfig config) {
    auto meter = std::make_shared<SimulatedMeter>(std::move(config), clock_);
    std::lock_guard lock(mutex_);
    attached_.push_back(meter);
    return meter;
}

// Unplugging first makes any handle still mapping to this meter fail its transfers, even though
// open_ keeps the meter alive.
bool SimulatedBridge::Detach(std::string_view bridgeSerial) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(attached_.begin(), attached_.end(),
                                 [&](const auto& m) { return m->bridgeSerial() == bridgeSerial; });
    if (it == attached_.end()) return false;
    (*it)->Unplug();
    attached_.erase(it);
    return true;
}

void SimulatedBridge::SetCountFails(bool fails) {
    std::lock_guard lock(mutex_);
    countFails_ = fails;
}

std::size_t SimulatedBridge::OpenHandleCount() {
    std::lock_guard lock(mutex_);
    return open_.size();
}

// Callers must already hold mutex_. Indices shift as unplugged meters are pruned, so an index
// counts only meters still plugged.
std::shared_ptr<SimulatedMeter> SimulatedBridge::AttachedAt(std::uint32_t index) {
    // A meter that unplugged itself (an injected fault) leaves the bus here.
    std::erase_if(attached_, [](const auto& m) { return !m->plugged(); });
    return index < attached_.size() ? attached_[index] : nullptr;
}

std::shared_ptr<SimulatedMeter> SimulatedBridge::OpenMeter(BridgeHandle handle) {
    std::lock_guard lock(mutex_);
    const auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second;
}

int SimulatedBridge::GetNumDevices(std::uint32_t& count) {
    std::lock_guard lock(mutex_);
    if (countFails_) return kFailed;
    // Called only for its pruning, so the count excludes meters that unplugged themselves.
    AttachedAt(0);
    count = static_cast<std::uint32_t>(attached_.size());
    return kOk;
}

int SimulatedBridge::GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer,
                                      std::uint32_t option) {
    std::lock_guard lock(mutex_);
    const auto meter = AttachedAt(index);
    if (!meter || option != 0) return kFailed;
    const std::string& serial = meter->bridgeSerial();
    // The serial is cut to fit, leaving room for the terminating NUL that is always written.
    const std::size_t length = std::min(serial.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), serial.data(), length);
    buffer[length] = '\0';
    return kOk;
}

// Handles start at 1 and only grow, so a closed handle is never reissued. The same meter may be
// opened under several handles.
int SimulatedBridge::Open(std::uint32_t index, BridgeHandle& handle) {
    std::lock_guard lock(mutex_);
    const auto meter = AttachedAt(index);
    if (!meter) return kFailed;
    handle = nextHandle_++;
    open_[handle] = meter;
    return kOk;
}

int SimulatedBridge::Close(BridgeHandle handle) {
    std::lock_guard lock(mutex_);
    // Closing an unknown or already closed handle reports failure.
    return open_.erase(handle) == 1 ? kOk : kFailed;
}

// The bridge lock is held only to look up the meter; the transfer itself runs under the meter's
// own lock.
int SimulatedBridge::Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead) {
    bytesRead = 0;
    const auto meter = OpenMeter(handle);
    if (!meter || !meter->Send(buffer)) return kFailed;
    // On success the whole buffer counts as read.
    bytesRead = static_cast<std::uint32_t>(buffer.size());
    return kOk;
}

int SimulatedBridge::Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& bytesWritten) {
    bytesWritten = 0;
    const auto meter = OpenMeter(handle);
    if (!meter || !meter->Receive(data)) return kFailed;
    bytesWritten = static_cast<std::uint32_t>(data.size());
    return kOk;
}

// These are stored and returned as given; no method shown here applies them to transfers.
int SimulatedBridge::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    std::lock_guard lock(mutex_);
    readTimeoutMs_ = readMs;
    writeTimeoutMs_ = writeMs;
    return kOk;
}

int SimulatedBridge::GetTimeouts(std::uint32_t& readMs, std::uint32_t& writeMs) {
    std::lock_guard lock(mutex_);
    readMs = readTimeoutMs_;
    writeMs = writeTimeoutMs_;
    return kOk;
}

}  // namespace quavix
