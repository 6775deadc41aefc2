/// @brief quavix-cli colour: the colour of a light from one spectral reading of the first meter,
/// or from a spectrum file, with its report.
#include "cli_error.h"
#include "colorimetry/illuminance_text.h"
#include "colour/colour_calculator.h"
#include "colour/colour_reading.h"
#include "colour/spectrum_file.h"
#include "colour_output.h"
#include "commands.h"
#include "meter_session.h"

#ifdef QUAVIX_CLI_REPORT
#include "colour_report.h"
#endif

#include <cstdio>
#include <filesystem>

namespace quavix::cli {

int RunColour(const std::vector<std::string>& words) {
    // The value options are the meter options plus these four, and --json is the only flag.
    const Arguments args(words, WithMeterOptions({"--spectrum", "--save", "--report", "--info"}), {"--json"});
    if (!args.positional().empty())
        throw CliError{kExitUsage, "colour reads the meter, or a file given with --spectrum FILE, not \"" +
                                       args.positional().front() + "\""};
    // The --report and --info checks run before a meter is opened or a file is read, so a bad
    // report option ends the command before any measurement.
    const bool report = args.Value("--report").has_value();
    if (!report && !args.Values("--info").empty()) throw CliError{kExitUsage, "--info goes with --report FILE"};
#ifdef QUAVIX_CLI_REPORT
    if (report) CheckColourReportOptions(args);
#else
    if (report) throw CliError{kExitUsage, "--report needs a quavix-cli built with the desktop program (Qt)"};
#endif
    // A null calculator is reported as a lack of memory, with the failure exit code.
    const auto calculator = CreateColourCalculator();
    if (!calculator) throw CliError{kExitFailure, "no memory for the colour computation"};
    ColourReading reading;
    JsonWriter json;
    json.BeginObject();
    std::string text;

    // The light comes from one of two sources: a spectrum file given with --spectrum, or the first
    // meter. The meter-only options are refused with a file.
    if (const auto file = args.Value("--spectrum")) {
        if (args.Value("--simulate") || args.Value("--usb-id") || args.Value("--save"))
            throw CliError{kExitUsage, "--spectrum takes the light from a file: no --simulate, --usb-id or --save"};
        const SpectrumReading spectrum = ReadSpectrumFile(*file);
        // A file that yields no spectrum gives its problem text as a usage error.
        if (!spectrum.spectrum) throw CliError{kExitUsage, spectrum.problem};
        reading.spectrum = *spectrum.spectrum;
        // Only the file's name, without its directory, goes into the reading.
        reading.fileName = std::filesystem::path(*file).filename().string();
        calculator->ComputeSpectrum(reading.spectrum, reading.figures);
    } else {
        MeterSession session = OpenMeters(args);
        const auto meter = FirstMeter(session);
        const auto measured = ReadSpectrum(session, *meter);
        reading.spectrum = measured->spectrum;
        calculator->ComputeReading(*measured, reading.figures);
        if (const auto path = args.Value("--save")) {
            // The spectrum is saved before anything is printed, so a failed write ends the command
            // with exit code 1 and no figures.
            if (const std::string problem = WriteSpectrumFile(*path, measured->spectrum); !problem.empty())
                throw CliError{kExitFailure, *path + ": cannot be written: " + problem};
        }
        const std::string_view unit = IlluminanceUnit(meter->hasShutter, meter->modelName);
        reading.meterSerial = meter->meterSerial;
        reading.modelName = meter->modelName;
        // The reading counts as luminance exactly when the unit is "Lv".
        reading.luminance = unit == "Lv";
        // The meter's members are written into the JSON object before the colour figures. The file
        // branch writes none and leaves the text empty, so only the figures are printed.
        json.Key("meter");
        json.String(meter->meterSerial);
        json.Key("illuminance");
        json.Number(measured->illuminance);
        json.Key("unit");
        json.String(unit);
        text = "Meter: " + meter->meterSerial + " (" + meter->modelName + ")\nIlluminance: " +
               FormatIlluminance(measured->illuminance) + " " + std::string(unit) + "\n";
    }

    if (args.Has("--json")) {
        // ColourJson only adds members; the object begun above is closed here.
        ColourJson(json, reading.figures);
        json.EndObject();
        std::printf("%s\n", json.str().c_str());
    } else {
        std::printf("%s%s", text.c_str(), ColourText(reading.figures).c_str());
    }
#ifdef QUAVIX_CLI_REPORT
    // The figures are out first: a report that cannot be written does not take them away.
    if (report) WriteColourReport(reading, args);
#endif
    return 0;
}

}  // namespace quavix::cli
