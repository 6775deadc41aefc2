/// @brief What the fuzzed meter is put through: opening by the device list (identity, fixture
/// file, calibration), one flicker capture, one spectral reading and the dark calibration.
#pragma once

#include "analysis/flicker_analyser.h"
#include "colorimetry/spectral_result.h"
#include "device/device_list.h"
#include "device/meter_operations.h"

namespace quavix::fuzzing {

/// Simulated time that moves on by every wait without giving the processor away (VirtualClock
/// yields, which on a busy machine makes a session of thousands of status polls take seconds).
class SteppingClock final : public DeviceClock {
public:
    std::chrono::nanoseconds Now() override { return now_; }
    void Wait(std::chrono::nanoseconds duration) override { now_ += duration; }

private:
    std::chrono::nanoseconds now_{0};
};

inline void RunMeterSession(UsbBridge& bridge, DeviceClock& clock) {
    static const auto analyser = CreateAnalyser(1024, 32768, 100, 1000.0);
    DeviceList list(bridge, clock);
    list.Start(false, 300);
    list.MonitorPoll();
    if (const auto meter = list.Head()) {
        const int slot = list.SlotForSerial(meter->bridgeSerial);
        list.CaptureFlicker(slot, true, 0, *analyser);
        const auto reading = CreateSpectralResult();
        if (MeasureSpectrum(*meter, *reading, 0, 100, 0)) ComputeSpectralResult(*reading);
        list.DarkCalibrate(slot);
    }
    list.Stop();
}

}  // namespace quavix::fuzzing
