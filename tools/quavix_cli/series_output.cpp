/// @brief A series row as one line of JSON (JSON Lines), keyed by the CSV's column names.
#include "series_output.h"

#include "json_writer.h"

#include <limits>

namespace quavix::cli {

namespace {

// A missing value is written as NaN so the writer emits it like any other value that is not
// finite.
void OptionalNumber(JsonWriter& json, std::optional<double> value) {
    json.Number(value.value_or(std::numeric_limits<double>::quiet_NaN()));  // not finite: null
}

}  // namespace

// Writes the columns in a fixed order: time, elapsed seconds, the label if set.label, the flicker
// figures, pstLM, the verdicts, warnings, and then the illuminance group if set.illuminance.
std::string SeriesRowJson(const SeriesRow& row, SeriesColumnSet set) {
    JsonWriter json;
    json.BeginObject();
    json.Key("time");
    json.String(row.time);
    json.Key("elapsedSeconds");
    OptionalNumber(json, row.elapsedSeconds);
    if (set.label) {
        json.Key("label");
        json.String(row.label);
    }
    for (std::size_t i = 0; i < kFlickerFigures.size(); ++i) {
        json.Key(kFlickerFigures[i].key);
        // Figures are written as they are, and a figure that is not finite comes out as null.
        json.Number(row.figures[i]);
    }
    json.Key("pstLM");
    OptionalNumber(json, row.pstLM);
    for (std::size_t i = 0; i < kVerdictColumns.size(); ++i) {
        json.Key(kVerdictColumns[i]);
        // A verdict with no value is a limit that is not judged, written as null.
        if (row.verdicts[i])
            json.String(*row.verdicts[i]);
        else
            json.Null();
    }
    json.Key("warnings");
    json.String(row.warnings);
    if (set.illuminance) {
        json.Key("illuminance");
        // The illuminance is turned into an optional<double> so a missing value goes through the
        // same NaN path as the other optional numbers.
        OptionalNumber(json, row.illuminance ? std::optional<double>(*row.illuminance) : std::nullopt);
        for (const auto& [key, value] : {std::pair{"cct", row.cct}, {"duv", row.duv}, {"ra", row.ra}}) {
            json.Key(key);
            OptionalNumber(json, value);
        }
    }
    json.EndObject();
    return json.str();
}

}  // namespace quavix::cli
