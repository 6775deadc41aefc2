/// @brief quavix-cli analyse: the figures (and PstLM, for long enough files) of a data file.
#include "analysis/measurement_file.h"
#include "analysis/pstlm.h"
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "figure_output.h"
#include "workbook/data_file_reader.h"

#include <cstdio>

namespace quavix::cli {

int RunAnalyse(const std::vector<std::string>& words) {
    const Arguments args(words, {"--filter"}, {"--json"});
    if (args.positional().size() != 1) throw CliError{kExitUsage, "analyse needs exactly one FILE"};
    const std::string& path = args.positional()[0];
    const DataFileText file = ReadDataFile(path);
    if (!file.ok()) throw CliError{kExitFailure, file.error};
    const std::string& text = file.text;
    const auto header = ReadMeasurementHeader(text);
    if (!header)
        throw CliError{kExitFailure, path + ": not a data file, or its sample count or sampling frequency is out of range"};
    const bool filterOn = args.Value("--filter").has_value();
    const auto cutoff = static_cast<double>(args.Integer("--filter", 1000, 1, 10000000));

    CurrentMeasurement tank;
    tank.SetAnalyser(CreateAnalyser(header->sampleCount, header->sampleRate, 100, cutoff));
    FlickerAnalyser* a = tank.analyser();
    if (!a) throw CliError{kExitFailure, path + ": no memory for " + std::to_string(header->sampleCount) + " samples"};
    a->gainIndex = header->gainIndex;
    ReadMeasurementVoltages(text, *a);
    a->Analyse(filterOn);
    std::optional<double> pst;
    if (header->sampleRate >= kMinPstRate && header->sampleCount >= 20.0 * header->sampleRate)
        pst = ComputePstLM(a->volts().first(a->sampleCount()), a->sampleRate());

    if (args.Has("--json")) {
        JsonWriter json;
        json.BeginObject();
        json.Key("file");
        json.String(path);
        json.Key("source");
        json.String(SourceName(file.source));
        json.Key("sampleCount");
        json.Integer(a->sampleCount());
        json.Key("sampleRate");
        json.Integer(a->sampleRate());
        json.Key("gainIndex");
        json.Integer(a->gainIndex);
        FiguresJson(json, *a, pst);
        json.EndObject();
        std::printf("%s\n", json.str().c_str());
    } else {
        std::printf("%s: %u samples at %u Hz, gain %d%s\n%s", path.c_str(), a->sampleCount(), a->sampleRate(),
                    a->gainIndex + 1, filterOn ? ", filtered" : "", FiguresText(*a, pst).c_str());
    }
    return 0;
}

}  // namespace quavix::cli
