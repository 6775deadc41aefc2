/// @brief The open meters, their slots, and the monitor thread that finds meters plugged in or out.
#include "device/device_list.h"

#include "colorimetry/cie1931_observer.h"
#include "device/device_identity.h"
#include "device/device_protocol.h"
#include "device/meter_operations.h"

#include <algorithm>
#include <chrono>

namespace quavix {

namespace {

constexpr int kPingTries = 5;
constexpr std::chrono::milliseconds kPingRetryPause{100};
constexpr int kMinIntervalMs = 300;
constexpr int kMaxIntervalMs = 2000;
// How long closing a meter waits for the cancelled operation on it (the program's end allows 1 s).
constexpr std::chrono::milliseconds kCloseWait{1000};

}  // namespace

// Counts one device operation on a record for as long as it runs, with the caller's cancel flag
// in place. The last operation on a record whose closing was handed over closes its handle.
class DeviceList::BusyScope {
public:
    BusyScope(DeviceList& list, std::shared_ptr<DeviceRecord> record) : list_(list), record_(std::move(record)) {}
    ~BusyScope() {
        if (!record_) return;
        record_->cancel = nullptr;
        bool closeNow = false;
        {
            std::lock_guard lock(list_.mutex_);
            closeNow = --record_->busy == 0 && std::erase(list_.closeWhenIdle_, record_) > 0;
        }
        list_.idle_.notify_all();
        if (closeNow) list_.transport_.Close(record_->bridgeHandle);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    DeviceRecord& operator*() const { return *record_; }
    explicit operator bool() const { return record_ != nullptr; }

private:
    DeviceList& list_;
    std::shared_ptr<DeviceRecord> record_;
};

DeviceList::DeviceList(UsbBridge& bridge, DeviceClock& clock) : clock_(clock), transport_(bridge) {}

DeviceList::~DeviceList() {
    Stop();
    // An operation whose meter was closed under it still refers to the list: it has been
    // cancelled and gives up at its next poll or transfer, and the list outlives it.
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return closeWhenIdle_.empty(); });
}

int DeviceList::ClampInterval(int intervalMs) { return std::clamp(intervalMs, kMinIntervalMs, kMaxIntervalMs); }

bool DeviceList::Start(bool startMonitor, int intervalMs) {
    Cie1931Observer();  // the illuminance tables, built once before any reading
    if (startMonitor && !monitor_.joinable()) {
        stopRequest_ = false;
        monitor_ = std::thread([this, interval = ClampInterval(intervalMs)] { MonitorLoop(interval); });
    }
    return true;
}

void DeviceList::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequest_ = true;
    }
    idle_.notify_all();
    // The monitor gives up at its next step; waiting for it means nothing below is freed under it.
    if (monitor_.joinable()) monitor_.join();
    for (auto head = Head(); head; head = Head()) CloseMeter(head->bridgeSerial);
}

bool DeviceList::Changed() { return changed_.exchange(false); }

int DeviceList::Count() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(records_.size());
}

std::shared_ptr<DeviceRecord> DeviceList::Head() {
    std::lock_guard lock(mutex_);
    return records_.empty() ? nullptr : records_.front();
}

std::shared_ptr<DeviceRecord> DeviceList::Next(const DeviceRecord& record) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == &record; });
    if (it == records_.end() || std::next(it) == records_.end()) return nullptr;
    return *std::next(it);
}

std::shared_ptr<DeviceRecord> DeviceList::FindLocked(std::string_view bridgeSerial) const {
    for (const auto& r : records_)
        if (r->bridgeSerial == bridgeSerial) return r;
    return nullptr;
}

int DeviceList::SlotLocked(const std::string& bridgeSerial) {
    for (int i = 0; i < kSlotCount; ++i)
        if (slots_[i] == bridgeSerial) return i;
    for (int i = 0; i < kSlotCount; ++i) {
        if (slots_[i].empty()) {
            slots_[i] = bridgeSerial;
            return i;
        }
    }
    return -1;
}

int DeviceList::SlotForSerial(std::string_view bridgeSerial) {
    std::lock_guard lock(mutex_);
    const auto record = FindLocked(bridgeSerial);
    return record ? SlotLocked(record->bridgeSerial) : -1;
}

int DeviceList::SlotForMeterSerial(std::string_view meterSerial) {
    std::lock_guard lock(mutex_);
    for (const auto& r : records_)
        if (r->meterSerial == meterSerial) return SlotLocked(r->bridgeSerial);
    return -1;
}

bool DeviceList::ReleaseSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount) return false;
    std::lock_guard lock(mutex_);
    slots_[slot].clear();
    return true;
}

std::shared_ptr<DeviceRecord> DeviceList::FindOther(std::string_view text) {
    std::lock_guard lock(mutex_);
    for (const auto& r : records_)
        if (r->bridgeSerial != text) return r;
    return nullptr;
}

DeviceList::BusyScope DeviceList::AcquireSlot(int slot, const std::atomic<bool>* cancel) {
    std::lock_guard lock(mutex_);
    std::shared_ptr<DeviceRecord> record;
    if (slot >= 0 && slot < kSlotCount && !slots_[slot].empty()) record = FindLocked(slots_[slot]);
    if (record) {
        ++record->busy;
        record->cancel = cancel;
    }
    return BusyScope(*this, std::move(record));
}

bool DeviceList::DarkCalibrate(int slot) {
    const BusyScope record = AcquireSlot(slot);
    if (!record) return false;
    DeviceRecord& d = *record;
    const bool started = d.darkCalForm ? DarkCalB(d) : DarkCalA(d);
    return started && WaitReady(d, kMeasureBudget, kMeasurePause);
}

DarkMeasurement DeviceList::MeasureDarkOffsets(int slot, FlickerAnalyser& analyser) {
    const BusyScope record = AcquireSlot(slot);
    if (!record) return DarkMeasurement::kMeterFailed;
    FlickerSampler& sampler = (*record).sampler;
    const auto previousOffsets = sampler.darkOffsets;
    const bool previousValid = sampler.darkValid;
    sampler.SetWorkingAnalyser(&analyser);
    sampler.darkValid = false;
    const DarkMeasurement outcome =
        sampler.hasShutter ? sampler.MeasureDarkBehindShutter() : sampler.MeasureDarkOffsets();
    sampler.SetWorkingAnalyser(nullptr);
    if (outcome != DarkMeasurement::kMeasured) {
        sampler.darkOffsets = previousOffsets;
        sampler.darkValid = previousValid;
    } else {
        sampler.darkValid = true;  // by the shutter or under the user's cover alike
    }
    return outcome;
}

std::unique_ptr<SpectralResult> DeviceList::ReadIlluminance(int slot) {
    constexpr std::uint32_t kMode = 1;
    constexpr std::uint32_t kTimeSetting = 100;
    const BusyScope record = AcquireSlot(slot);
    auto reading = record ? CreateSpectralResult() : nullptr;
    if (!reading || !MeasureSpectrum(*record, *reading, kMode, kTimeSetting, 0)) return nullptr;
    ComputeSpectralResult(*reading);
    return reading;
}

bool DeviceList::CaptureFlicker(int slot, bool autoGain, int gainIndex, FlickerAnalyser& analyser,
                                const std::atomic<bool>* cancel) {
    const BusyScope record = AcquireSlot(slot, cancel);
    if (!record) return false;
    FlickerSampler& sampler = (*record).sampler;
    sampler.SetWorkingAnalyser(&analyser);
    const bool ok = sampler.AcquireBlock(autoGain, std::clamp(gainIndex, 0, FlickerSampler::kGainCount - 1));
    // The analyser is the caller's: the sampler keeps no reference to it after the capture.
    sampler.SetWorkingAnalyser(nullptr);
    return ok;
}

bool DeviceList::AwaitReady(int slot, std::chrono::nanoseconds longest, const std::atomic<bool>* cancel) {
    const BusyScope record = AcquireSlot(slot, cancel);
    return record && WaitIdleWithin(*record, longest);
}

std::optional<std::vector<std::string>> DeviceList::AttachedSerials() {
    const int count = transport_.DeviceCount();
    if (count < 0) return std::nullopt;
    std::vector<std::string> serials;
    for (int i = 0; i < count; ++i)
        if (auto serial = transport_.DeviceSerial(static_cast<std::uint32_t>(i), kSerialCapacity))
            serials.push_back(std::move(*serial));
    return serials;
}

void DeviceList::MonitorPoll() {
    // Removal pass. A failed count says nothing about which meters are attached, so it closes
    // nothing; otherwise every record whose serial is no longer reported is closed.
    if (const auto serials = AttachedSerials()) {
        std::vector<std::string> gone;
        {
            std::lock_guard lock(mutex_);
            for (const auto& r : records_)
                if (std::find(serials->begin(), serials->end(), r->bridgeSerial) == serials->end())
                    gone.push_back(r->bridgeSerial);
        }
        for (const auto& serial : gone) CloseMeter(serial);
    }

    // Arrival pass.
    const int count = transport_.DeviceCount();
    for (int i = 0; i < count && !stopRequest_; ++i) {
        const auto serial = transport_.DeviceSerial(static_cast<std::uint32_t>(i), kSerialCapacity);
        if (!serial) continue;
        {
            std::lock_guard lock(mutex_);
            if (FindLocked(*serial)) continue;
        }
        // The flag goes up with the change itself, under the lock: whoever sees the new list is
        // also told it changed.
        auto record = OpenMeter(static_cast<std::uint32_t>(i));
        std::lock_guard lock(mutex_);
        if (record) records_.push_back(std::move(record));
        changed_ = true;
    }
}

void DeviceList::MonitorLoop(int intervalMs) {
    std::unique_lock lock(mutex_);
    while (!stopRequest_) {
        lock.unlock();
        MonitorPoll();
        lock.lock();
        idle_.wait_for(lock, std::chrono::milliseconds(intervalMs), [this] { return stopRequest_.load(); });
    }
}

std::shared_ptr<DeviceRecord> DeviceList::OpenMeter(std::uint32_t index) {
    auto record = std::make_shared<DeviceRecord>(transport_, clock_);
    DeviceRecord& d = *record;
    const auto serial = transport_.DeviceSerial(index, kSerialCapacity);
    if (!serial) return nullptr;
    d.bridgeSerial = *serial;
    const bool opened = transport_.Open(d.bridgeHandle, index);
    const auto cleanUp = [&]() -> std::shared_ptr<DeviceRecord> {
        if (opened) transport_.Close(d.bridgeHandle);
        return nullptr;
    };

    bool ready = false;
    for (int attempt = 1; attempt <= kPingTries && !stopRequest_; ++attempt) {
        if ((ready = Ping(d))) break;
        if (attempt < kPingTries) clock_.Wait(kPingRetryPause);
    }
    if (!ready || stopRequest_ || !QueryProtocolVersion(d) || !ReadConfig(d) || !ReadDeviceInfo(d)) return cleanUp();
    IdentifyDevice(d);
    // The sampler and the calibration are in place before the record is listed, so that no other
    // thread ever sees a half-initialised record.
    BindSampler(d);
    ReadCalibration(d);
    return record;
}

void DeviceList::CloseMeter(const std::string& bridgeSerial) {
    std::shared_ptr<DeviceRecord> record;
    {
        std::unique_lock lock(mutex_);
        const auto it = std::find_if(records_.begin(), records_.end(),
                                     [&](const auto& r) { return r->bridgeSerial == bridgeSerial; });
        if (it == records_.end()) return;
        record = *it;
        // Unlisted first, so that no new operation can start on it; the one running is cancelled
        // and gives up at its next poll or transfer. Should it outlast the wait, the handle is
        // closed by that operation when it ends: the monitor and the program's end never wait for
        // a whole capture.
        records_.erase(it);
        changed_ = true;
        for (auto& slot : slots_)
            if (slot == bridgeSerial) slot.clear();
        record->closing = true;
        if (!idle_.wait_for(lock, kCloseWait, [&] { return record->busy == 0; })) {
            closeWhenIdle_.push_back(record);
            return;
        }
    }
    transport_.Close(record->bridgeHandle);
}

}  // namespace quavix
