/// @brief The meters a quavix-cli command talks to: one simulated meter, or those on the USB bus.
#pragma once

#include "arguments.h"
#include "device/device_list.h"
#include "device/virtual_clock.h"

#include <memory>
#include <set>
#include <string>

namespace quavix::cli {

/// The options OpenMeters reads.
inline const std::set<std::string> kMeterOptions = {"--simulate", "--usb-id"};

/// A command's own value options together with those OpenMeters reads.
inline std::set<std::string> WithMeterOptions(std::set<std::string> options) {
    options.insert(kMeterOptions.begin(), kMeterOptions.end());
    return options;
}

struct MeterSession {
    std::unique_ptr<VirtualClock> simulatedTime;  ///< set for a simulated meter: its waits take no real time
    std::unique_ptr<UsbBridge> bridge;
    std::unique_ptr<DeviceList> list;  ///< declared last: closed before the bridge goes

    DeviceClock& clock() { return simulatedTime ? *simulatedTime : SteadyDeviceClock(); }
};

/// With "--simulate SPEC" a simulated meter whose light is SPEC, otherwise the USB bridge looking
/// for the default IDs and those of "--usb-id VID:PID"; the meters found by one poll are open.
MeterSession OpenMeters(const Arguments& args);

/// The first meter of the session; a CliError when there is none.
std::shared_ptr<DeviceRecord> FirstMeter(MeterSession& session);

/// One spectral reading of `meter` with its illuminance computed (DeviceList::ReadIlluminance);
/// a CliError when the meter fails.
std::unique_ptr<SpectralResult> ReadSpectrum(MeterSession& session, const DeviceRecord& meter);

}  // namespace quavix::cli
