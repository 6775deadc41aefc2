/// @brief quavix-cli analyse: the figures (and PstLM, for long enough files) of a data file.
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "data_file_analysis.h"
#include "figure_output.h"
#include "verdict_output.h"

#include <cstdio>

namespace quavix::cli {

int RunAnalyse(const std::vector<std::string>& words) {
    const Arguments args(words, {"--filter"}, {"--json"});
    if (args.positional().size() != 1) throw CliError{kExitUsage, "analyse needs exactly one FILE"};
    const std::string& path = args.positional()[0];
    AnalysedDataFile file = AnalyseDataFile(path, args);
    const FlickerAnalyser* a = file.measurement.analyser();
    const bool filterOn = file.filterOn;
    const std::optional<double>& pst = file.pstLM;
    const Assessment& assessment = file.assessment;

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
        VerdictsJson(json, assessment);
        json.EndObject();
        std::printf("%s\n", json.str().c_str());
    } else {
        std::printf("%s: %u samples at %u Hz, gain %d%s\n%s", path.c_str(), a->sampleCount(), a->sampleRate(),
                    a->gainIndex + 1, filterOn ? ", filtered" : "", FiguresText(*a, pst).c_str());
        std::printf("%s", VerdictsText(assessment).c_str());
    }
    return 0;
}

}  // namespace quavix::cli
