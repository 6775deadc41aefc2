/// @brief Plugs a simulated meter in, lets the monitor find it, captures with automatic gain,
/// prints every flicker figure, and pulls the meter out again.
#include "analysis/flicker_analyser.h"
#include "device/device_list.h"
#include "device/simulation/simulated_bridge.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// Polls the condition every 50 ms for up to about 10 seconds. It returns true as soon as the
// condition holds and false once the deadline has passed. The condition is checked before the
// deadline, so a condition that is already true returns at once.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Ratio figures are multiplied by 100 to print as percentages. The dB figures and the other values
// are printed as stored.
void PrintFigures(const quavix::FlickerAnalyser& a) {
    std::printf("  Frequency       %.4f Hz\n", a.fundamentalHz);
    std::printf("  DC              %.6f V\n", a.dcVolts());
    std::printf("  Average         %.6f V   Min %.6f V   Max %.6f V\n", a.meanVolts, a.minVolts, a.maxVolts);
    std::printf("  Percent flicker %.4f %%\n", a.percentFlicker * 100);
    std::printf("  Flicker index   %.6f\n", a.flickerIndex);
    std::printf("  AC/DC           %.6f\n", a.acDcRatio);
    std::printf("  Contrast        %.4f %% (%.4f dB)\n", a.contrast * 100, a.contrastDb);
    std::printf("  RMS             %.4f %% (%.4f dB)\n", a.rmsRatio * 100, a.rmsDb);
    std::printf("  VESA FMA        %.4f %%\n", a.fmaRatio * 100);
    std::printf("  SVM             %.6f\n", a.svm);
    std::printf("  JEITA           %.4f %% (%.4f dB)\n", a.jeitaRatio * 100, a.jeitaDb);
    std::printf("  VESA            %.4f %% (%.4f dB)\n", a.vesaRatio * 100, a.vesaDb);
}

}  // namespace

int main() {
    quavix::SimulatedBridge bridge(quavix::SteadyDeviceClock());
    quavix::DeviceList list(bridge);
    // The monitor is started before any meter is attached and runs until the end of main, so it
    // sees the meter both arrive and leave.
    list.DevListStart(true, 300);

    quavix::SimulatedMeterConfig meter;
    meter.light.dcVolts = 6.0;  // too bright for the most sensitive range
    meter.light.sines = {{100.0, 1.8}};
    meter.light.noiseRmsVolts = 0.002;
    std::printf("Plugging in a simulated meter: 6.0 V with 1.8 V of 100 Hz ripple\n");
    bridge.Attach(meter);
    // Discovery happens in the background, so the list count is polled rather than read once.
    if (!WaitFor([&] { return list.DevListCount() == 1; })) {
        std::fprintf(stderr, "quavix-demo: the monitor did not find the meter\n");
        return 1;
    }
    const auto record = list.DevListHead();
    std::printf("Found %s: %s, %s, %s, %d-%d nm\n", record->meterSerial.c_str(), record->modelName.c_str(),
                record->hwVersionText.c_str(), record->fwVersionText.c_str(), record->wavelengthStart,
                record->wavelengthEnd);

    // The first two arguments match the 16384 samples at 32768 Hz printed below, which is half a
    // second of data.
    auto analyser = quavix::CreateAnalyser(16384, 32768, 100, 1000);
    // The slot is looked up by the bridge serial, not the meter serial.
    const int slot = list.DevSlotForSerial(record->bridgeSerial);
    // Short-circuiting means no capture is tried when the analyser could not be created.
    if (!analyser || !list.DevCaptureFlicker(slot, true, 0, *analyser)) {
        std::fprintf(stderr, "quavix-demo: the capture failed\n");
        return 1;
    }
    // The figures read by PrintFigures are only filled in by this call after the capture.
    analyser->Analyse(false);
    // The gain index counts from zero, so one is added to report a range from 1 to 4.
    std::printf("Captured 16384 samples at 32768 Hz with automatic gain: range %d of 1-4\n",
                record->sampler.gainIndex + 1);
    PrintFigures(*analyser);

    std::printf("Pulling the meter out\n");
    // The record is still read here, before the monitor drops the meter.
    bridge.Detach(record->bridgeSerial);
    if (!WaitFor([&] { return list.DevListCount() == 0; })) {
        std::fprintf(stderr, "quavix-demo: the monitor did not see the meter go\n");
        return 1;
    }
    std::printf("The monitor closed it; %d meters listed\n", list.DevListCount());
    list.DevListStop();
    return 0;
}
