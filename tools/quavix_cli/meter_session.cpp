/// @brief The meters a quavix-cli command talks to: one simulated meter, or those on the USB bus.
#include "meter_session.h"

#include "cli_error.h"
#include "config/usb_ids.h"
#include "device/libusb/libusb_bridge.h"
#include "device/simulation/simulation_text.h"
#include "device/simulation/simulated_bridge.h"

namespace quavix::cli {

// Opens either one simulated meter on a virtual clock, or the USB bridge. Errors in what the user
// typed exit with kExitUsage, and errors in the environment or the config file exit with
// kExitFailure.
MeterSession OpenMeters(const Arguments& args) {
    MeterSession session;
    if (const auto spec = args.Value("--simulate")) {
        const ParsedSimulation parsed = ParseSimulation(*spec);
        if (!parsed.meter)
            throw CliError{kExitUsage, "--simulate: cannot read the term \"" + parsed.badTerm + "\"" +
                                           (parsed.problem.empty() ? "" : ": " + parsed.problem)};
        // The simulated bridge runs on this virtual clock, which session.clock() then returns in
        // place of the steady clock.
        session.simulatedTime = std::make_unique<VirtualClock>();
        auto bridge = std::make_unique<SimulatedBridge>(*session.simulatedTime);
        bridge->Attach(*parsed.meter);
        session.bridge = std::move(bridge);
    } else {
        // The USB IDs searched are the defaults, then those in the config file, then each
        // --usb-id, appended in that order.
        std::vector<UsbId> ids = DefaultUsbIds();
        for (const std::string& text : ConfiguredUsbIds()) {
            const auto id = ParseUsbId(text);
            if (!id) throw CliError{kExitFailure, "qxcon.ini: [USB] IDS holds \"" + text + "\", not VID:PID"};
            ids.push_back(*id);
        }
        for (const std::string& text : args.Values("--usb-id")) {
            const auto id = ParseUsbId(text);
            if (!id) throw CliError{kExitUsage, "--usb-id needs VID:PID in hexadecimal, not \"" + text + "\""};
            ids.push_back(*id);
        }
        session.bridge = LibusbBridge::Create(std::move(ids));
        if (!session.bridge) throw CliError{kExitFailure, "cannot reach the USB bus"};
    }
    // The list is created once the bridge is chosen. One MonitorPoll makes the meters present now
    // open before the session is returned.
    session.list = std::make_unique<DeviceList>(*session.bridge, session.clock());
    session.list->Start(false, 300);
    session.list->MonitorPoll();
    return session;
}

// Returns the head of the device list, or a CliError when the list is empty.
std::shared_ptr<DeviceRecord> FirstMeter(MeterSession& session) {
    auto meter = session.list->Head();
    if (!meter) throw CliError{kExitFailure, "no meter found"};
    return meter;
}

// The meter's slot is found from its bridge serial. A null reading becomes a CliError that names
// the meter's serial and model.
std::unique_ptr<SpectralResult> ReadSpectrum(MeterSession& session, const DeviceRecord& meter) {
    auto reading = session.list->ReadIlluminance(session.list->SlotForSerial(meter.bridgeSerial));
    if (!reading)
        throw CliError{kExitFailure,
                       "the spectral measurement of " + meter.meterSerial + " (" + meter.modelName + ") failed"};
    return reading;
}

}  // namespace quavix::cli
