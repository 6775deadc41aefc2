/// @brief --dark: the dark calibration a capture starts with.
#include "dark_calibration.h"

#include "cli_error.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace quavix::cli {

namespace {

// Asks on the terminal (stderr, since stdout carries the results) and waits for Enter.
void WaitForEnter(const std::string& request) {
    // Any characters typed before Enter are read and ignored. An end of input, e.g. a closed
    // stdin, cancels with the failure exit code.
    std::fprintf(stderr, "%s, then press Enter. ", request.c_str());
    for (int c = std::getchar(); c != '\n'; c = std::getchar())
        if (c == EOF) throw CliError{kExitFailure, "dark calibration cancelled"};
}

}  // namespace

std::optional<DarkOffsets> DarkCalibrationFor(const Arguments& args, MeterSession& session, const DeviceRecord& meter,
                                              FlickerAnalyser& block) {
    // Without --dark nothing is measured and no offsets are returned.
    if (!args.Has("--dark")) return std::nullopt;
    const std::string name = meter.meterSerial + " (" + meter.modelName + ")";
    const int slot = session.list->SlotForSerial(meter.bridgeSerial);
    DarkMeasurement outcome = DarkMeasurement::kMeterFailed;
    // A meter with a shutter measures its offsets with no help. Without a shutter, the user must
    // cover the sensor, then the meter is dark-calibrated, its offsets are measured, and the user
    // is asked to uncover it.
    if (meter.hasShutter) {
        outcome = session.list->MeasureDarkOffsets(slot, block);
    } else {
        // Checked before any prompt, so piped input gives a usage error rather than waiting or
        // reading stray lines.
        if (!::isatty(STDIN_FILENO))
            throw CliError{kExitUsage, "--dark: " + name +
                                           " has no shutter and its sensor must be covered by hand, but stdin is "
                                           "no terminal to ask on"};
        WaitForEnter("Cover the sensor of " + name);
        if (!session.list->DarkCalibrate(slot))
            throw CliError{kExitFailure, "the dark calibration of " + name + " failed"};
        outcome = session.list->MeasureDarkOffsets(slot, block);
        // The user is asked to uncover the sensor even when the measurement failed, before that
        // failure is reported below.
        WaitForEnter("Uncover the sensor");
    }
    // The outcome starts as kMeterFailed, so it is treated as a failure unless MeasureDarkOffsets
    // reports otherwise.
    if (outcome == DarkMeasurement::kMeterFailed)
        throw CliError{kExitFailure, meter.hasShutter ? "the dark calibration behind the shutter of " + name + " failed"
                                                      : "the dark offsets of " + name + " could not be measured"};
    if (outcome == DarkMeasurement::kNotDark) {
        char bound[16];
        // The bound is printed with two decimals in the message.
        std::snprintf(bound, sizeof bound, "%.2f", FlickerSampler::kMaxDarkVolts);
        throw CliError{kExitFailure, "the dark calibration of " + name + " saw light (a dark offset above " + bound +
                                         " V): " +
                                         (meter.hasShutter ? "the shutter may not have closed" : "cover the sensor fully")};
    }
    // The offsets are read from the meter's sampler once the measurement has succeeded.
    const DarkOffsets offsets = meter.sampler.darkOffsets;
    // This line is printed only for text output; with --json the offsets go out through
    // DarkOffsetsJson instead.
    if (!args.Has("--json"))
        std::printf("Dark offsets of %s: gain 1 %.5f V, gain 2 %.5f V, gain 3 %.5f V, gain 4 %.5f V\n",
                    meter.meterSerial.c_str(), offsets[0], offsets[1], offsets[2], offsets[3]);
    return offsets;
}

void DarkOffsetsJson(JsonWriter& json, const std::optional<DarkOffsets>& offsets) {
    // Without offsets the "darkOffsets" key is left out entirely.
    if (!offsets) return;
    json.Key("darkOffsets");
    json.BeginArray();
    for (float volts : *offsets) json.Number(volts);
    json.EndArray();
}

}  // namespace quavix::cli
