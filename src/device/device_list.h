/// @brief The open meters, their slots, and the monitor thread that finds meters plugged in or out.
#pragma once

#include "analysis/flicker_analyser.h"
#include "colorimetry/spectral_result.h"
#include "device/device_clock.h"
#include "device/device_record.h"
#include "device/usb_bridge.h"
#include "device/usb_transport.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quavix {

/// Threads: the monitor thread opens and closes records; the user-interface thread walks the
/// list and hands out slots; the capture and PstLM workers capture through slots.
/// The list and the slots are guarded by one mutex, held only while they are read or changed,
/// never across an exchange with a meter. Records are shared: one that is being walked or
/// captured from stays alive after it has left the list. Every device operation counts itself in
/// the record's `busy`, and a record's bridge handle is closed only once `busy` is back to 0:
/// closing cancels the operation and waits a bounded time, then leaves the close to it.
class DeviceList {
public:
    static constexpr int kSlotCount = 16;
    static constexpr std::size_t kSerialCapacity = 32;

    explicit DeviceList(UsbBridge& bridge, DeviceClock& clock = SteadyDeviceClock());
    ~DeviceList();
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    /// Builds the illuminance tables and, when asked, starts the monitor with its interval
    /// clamped to 300-2000 ms.
    bool Start(bool startMonitor, int intervalMs);
    /// Ends the monitor (waiting for its current poll) and closes every meter.
    void Stop();
    /// Whether a meter was found or removed (or a found meter could not be opened) since the last call.
    bool Changed();
    int Count();
    /// The first record in the order the meters were opened, or none.
    std::shared_ptr<DeviceRecord> Head();
    /// The record after `record`, or none at the end or when `record` has left the list.
    std::shared_ptr<DeviceRecord> Next(const DeviceRecord& record);

    /// The slot of the meter with that bridge serial (handing out the lowest free slot when it
    /// has none yet); -1 when no such meter is listed or all slots are taken.
    int SlotForSerial(std::string_view bridgeSerial);
    /// Likewise for the meter whose serial number is `meterSerial`.
    int SlotForMeterSerial(std::string_view meterSerial);
    bool ReleaseSlot(int slot);
    /// The first record whose bridge serial differs from `text`, or none.
    std::shared_ptr<DeviceRecord> FindOther(std::string_view text);

    /// The meter's own dark calibration.
    bool DarkCalibrate(int slot);
    /// The dark offset of every gain range, read at the analyser's sampling frequency through its
    /// buffers: behind the closed shutter when the meter has one, otherwise the sensor must be
    /// covered. Unless they were measured, the meter keeps the offsets it had before: when it is
    /// not listed or failed, or when an offset is too high for darkness.
    DarkMeasurement MeasureDarkOffsets(int slot, FlickerAnalyser& analyser);
    /// One illuminance reading: the meter's spectral measurement for it (mode 1, time setting
    /// 100), with the colour values and the illuminance computed; none when the meter failed.
    std::unique_ptr<SpectralResult> ReadIlluminance(int slot);
    /// One flicker capture into the analyser's sample block; a gain index above 3 is used as 3,
    /// one below 0 as 0.
    /// It gives up, failing, at its next status poll or block fetch once `cancel` is raised.
    bool CaptureFlicker(int slot, bool autoGain, int gainIndex, FlickerAnalyser& analyser,
                        const std::atomic<bool>* cancel = nullptr);

    /// Waits until the meter has finished what it was last asked to do (a capture the caller gave
    /// up, which the meter cannot be told to stop), at most `longest`; false when it did not
    /// report ready in that time, failed, or `cancel` was raised.
    bool AwaitReady(int slot, std::chrono::nanoseconds longest, const std::atomic<bool>* cancel = nullptr);

    /// One poll: closes meters that are gone, then opens meters that arrived. The monitor thread
    /// runs it every interval; tests may run it directly.
    void MonitorPoll();
    static int ClampInterval(int intervalMs);

private:
    class BusyScope;

    BusyScope AcquireSlot(int slot, const std::atomic<bool>* cancel = nullptr);
    std::shared_ptr<DeviceRecord> OpenMeter(std::uint32_t index);
    void CloseMeter(const std::string& bridgeSerial);
    void MonitorLoop(int intervalMs);
    /// Serials of the attached meters; none when they cannot be counted.
    std::optional<std::vector<std::string>> AttachedSerials();
    std::shared_ptr<DeviceRecord> FindLocked(std::string_view bridgeSerial) const;
    int SlotLocked(const std::string& bridgeSerial);

    DeviceClock& clock_;
    UsbTransport transport_;

    std::mutex mutex_;
    std::condition_variable idle_;  // a record's busy count went down; also the stop request
    std::vector<std::shared_ptr<DeviceRecord>> records_;
    std::array<std::string, kSlotCount> slots_;
    std::vector<std::shared_ptr<DeviceRecord>> closeWhenIdle_;  // closed, but an operation still runs

    // Raised under mutex_ together with the change of records_, so that a thread that sees the
    // new list also finds the flag up.
    std::atomic<bool> changed_{false};
    std::atomic<bool> stopRequest_{false};
    std::thread monitor_;
};

}  // namespace quavix
