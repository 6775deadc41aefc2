/// @brief quavix-cli colour: the colour of a light from one spectral reading of the first meter,
/// or from a spectrum file.
#include "cli_error.h"
#include "colorimetry/illuminance_text.h"
#include "colour/colour_calculator.h"
#include "colour/spectrum_file.h"
#include "colour_output.h"
#include "commands.h"
#include "meter_session.h"

#include <cstdio>

namespace quavix::cli {

int RunColour(const std::vector<std::string>& words) {
    const Arguments args(words, WithMeterOptions({"--spectrum", "--save"}), {"--json"});
    if (!args.positional().empty())
        throw CliError{kExitUsage, "colour reads the meter, or a file given with --spectrum FILE, not \"" +
                                       args.positional().front() + "\""};
    const auto calculator = CreateColourCalculator();
    if (!calculator) throw CliError{kExitFailure, "no memory for the colour computation"};
    ColourFigures figures;
    JsonWriter json;
    json.BeginObject();
    std::string text;

    if (const auto file = args.Value("--spectrum")) {
        if (args.Value("--simulate") || args.Value("--usb-id") || args.Value("--save"))
            throw CliError{kExitUsage, "--spectrum takes the light from a file: no --simulate, --usb-id or --save"};
        const SpectrumReading reading = ReadSpectrumFile(*file);
        if (!reading.spectrum) throw CliError{kExitUsage, reading.problem};
        calculator->ComputeSpectrum(*reading.spectrum, figures);
    } else {
        MeterSession session = OpenMeters(args);
        const auto meter = FirstMeter(session);
        const auto reading = ReadSpectrum(session, *meter);
        calculator->ComputeReading(*reading, figures);
        if (const auto path = args.Value("--save")) {
            if (const std::string problem = WriteSpectrumFile(*path, reading->spectrum); !problem.empty())
                throw CliError{kExitFailure, *path + ": cannot be written: " + problem};
        }
        const std::string_view unit = IlluminanceUnit(meter->hasShutter, meter->modelName);
        json.Key("meter");
        json.String(meter->meterSerial);
        json.Key("illuminance");
        json.Number(reading->illuminance);
        json.Key("unit");
        json.String(unit);
        text = "Meter: " + meter->meterSerial + " (" + meter->modelName + ")\nIlluminance: " +
               FormatIlluminance(reading->illuminance) + " " + std::string(unit) + "\n";
    }

    if (args.Has("--json")) {
        ColourJson(json, figures);
        json.EndObject();
        std::printf("%s\n", json.str().c_str());
    } else {
        std::printf("%s%s", text.c_str(), ColourText(figures).c_str());
    }
    return 0;
}

}  // namespace quavix::cli
