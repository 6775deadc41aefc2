/// @brief quavix-cli illuminance: one illuminance reading of the first meter.
#include "colorimetry/illuminance_text.h"
#include "commands.h"
#include "json_writer.h"
#include "meter_session.h"

#include <cstdio>

namespace quavix::cli {

// Takes no positional words; only the meter options and --json are accepted.
int RunIlluminance(const std::vector<std::string>& words) {
    const Arguments args(words, kMeterOptions, {"--json"});
    args.RefuseWords();
    MeterSession session = OpenMeters(args);
    const auto meter = FirstMeter(session);
    const auto reading = ReadSpectrum(session, *meter);
    // The unit label depends on whether the meter has a shutter and on its model name. Both
    // outputs use it.
    const std::string_view unit = IlluminanceUnit(meter->hasShutter, meter->modelName);

    // The JSON form holds the meter's serial and model, the illuminance with its unit, and the X,
    // Y and Z of the same reading.
    if (args.Has("--json")) {
        JsonWriter json;
        json.BeginObject();
        json.Key("meter");
        json.String(meter->meterSerial);
        json.Key("modelName");
        json.String(meter->modelName);
        json.Key("illuminance");
        json.Number(reading->illuminance);
        json.Key("unit");
        json.String(unit);
        // Each pair gives a key and its tristimulus value from the one reading.
        for (auto [key, value] : {std::pair{"X", reading->x}, {"Y", reading->y}, {"Z", reading->z}}) {
            json.Key(key);
            json.Number(value);
        }
        json.EndObject();
        std::printf("%s\n", json.str().c_str());
    } else {
        // The text form prints the illuminance through FormatIlluminance, not with a fixed number
        // of digits.
        std::printf("Illuminance from %s (%s): %s %.*s\n", meter->meterSerial.c_str(), meter->modelName.c_str(),
                    FormatIlluminance(reading->illuminance).c_str(), static_cast<int>(unit.size()), unit.data());
    }
    return 0;
}

}  // namespace quavix::cli
