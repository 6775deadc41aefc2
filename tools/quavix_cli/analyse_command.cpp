/// @brief quavix-cli analyse: the figures (and PstLM, for long enough files) of a data file.
#include "analysis/measurement_file.h"
#include "analysis/pstlm.h"
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "figure_output.h"
#include "verdict_output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quavix::cli {

namespace {

// The longest data file read: the PstLM capture saves about 20 MB.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

std::string ReadDataFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw CliError{kExitFailure, path + ": no such file"};
    if (!std::filesystem::is_regular_file(status)) throw CliError{kExitFailure, path + ": not a file"};
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileBytes) throw CliError{kExitFailure, path + ": too large for a data file"};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) throw CliError{kExitFailure, path + ": cannot be read"};
    return text.str();
}

}  // namespace

int RunAnalyse(const std::vector<std::string>& words) {
    const Arguments args(words, {"--filter"}, {"--json"});
    if (args.positional().size() != 1) throw CliError{kExitUsage, "analyse needs exactly one FILE"};
    const std::string& path = args.positional()[0];
    const std::string text = ReadDataFile(path);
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
    // PstLM for a record longer than its settling time; where there is none, a note says why.
    std::optional<double> pst;
    if (a->sampleCount() > std::uint64_t{kPstSettlingSeconds} * a->sampleRate()) {
        if (!PstRateServed(a->sampleRate()))
            std::fprintf(stderr, "quavix-cli: %s: no PstLM: it is computed at %u to %u Hz, not at %u Hz\n", path.c_str(),
                         kMinPstRate, kMaxPstRate, a->sampleRate());
        else if (!(pst = ComputePstLM(a->volts().first(a->sampleCount()), a->sampleRate())))
            std::fprintf(stderr, "quavix-cli: %s: no PstLM: its mean is not above 0 V, a value is not finite, or memory ran out\n",
                         path.c_str());
    }
    const Assessment assessment = Assess(*a, pst, MeasurementContext{});  // a file keeps neither codes nor dark levels

    if (args.Has("--json")) {
        JsonWriter json;
        json.BeginObject();
        json.Key("file");
        json.String(path);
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
