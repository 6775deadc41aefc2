/// @brief quavix-cli analyse: the figures (and PstLM, for long enough files) of one data file, or
/// a row each of many.
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "data_file_analysis.h"
#include "figure_output.h"
#include "file_batch.h"
#include "verdict_output.h"

#include <cstdio>

namespace quavix::cli {

namespace {

// One file as it always was: text for people, or one JSON object.
void PrintOne(const std::string& path, const AnalysedDataFile& file, bool json) {
    const FlickerAnalyser* a = file.measurement.analyser();
    if (json) {
        std::printf("%s\n", DataFileJson(path, file).c_str());
        return;
    }
    std::printf("%s: %u samples at %u Hz, gain %d%s\n%s", path.c_str(), a->sampleCount(), a->sampleRate(),
                a->gainIndex + 1, file.filterOn ? ", filtered" : "", FiguresText(*a, file.pstLM).c_str());
    std::printf("%s", VerdictsText(file.assessment).c_str());
}

}  // namespace

int RunAnalyse(const std::vector<std::string>& words) {
    const Arguments args(words, {"--filter", "--csv", "--jobs"}, {"--json"});
    const std::vector<std::string>& paths = args.positional();
    if (paths.empty()) throw CliError{kExitUsage, "analyse needs a FILE"};
    if (paths.size() == 1 && !args.Value("--csv") && !args.Value("--jobs")) {
        PrintOne(paths[0], AnalyseDataFile(paths[0], args), args.Has("--json"));
        return 0;
    }
    return AnalyseBatch(paths, args);
}

}  // namespace quavix::cli
