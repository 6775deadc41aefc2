/// @brief A data file read and analysed, as `analyse` and `report` need it.
#include "data_file_analysis.h"

#include "analysis/measurement_file.h"
#include "analysis/pstlm.h"
#include "cli_error.h"

#include <cstdio>

namespace quavix::cli {

AnalysedDataFile AnalyseDataFile(const std::string& path, const Arguments& args) {
    AnalysedDataFile file;
    DataFileText read = ReadDataFile(path);
    if (!read.ok()) throw CliError{kExitFailure, read.error};
    file.text = std::move(read.text);
    file.source = read.source;
    const auto header = ReadMeasurementHeader(file.text);
    if (!header)
        throw CliError{kExitFailure, path + ": not a data file, or its sample count or sampling frequency is out of range"};
    file.filterOn = args.Value("--filter").has_value();
    const auto cutoff = static_cast<double>(args.Integer("--filter", 1000, 1, 10000000));

    file.measurement.SetAnalyser(CreateAnalyser(header->sampleCount, header->sampleRate, 100, cutoff));
    FlickerAnalyser* a = file.measurement.analyser();
    if (!a) throw CliError{kExitFailure, path + ": no memory for " + std::to_string(header->sampleCount) + " samples"};
    a->gainIndex = header->gainIndex;
    ReadMeasurementVoltages(file.text, *a);
    a->Analyse(file.filterOn);
    // PstLM for a record longer than its settling time; where there is none, a note says why.
    if (a->sampleCount() > std::uint64_t{kPstSettlingSeconds} * a->sampleRate()) {
        if (!PstRateServed(a->sampleRate()))
            std::fprintf(stderr, "quavix-cli: %s: no PstLM: it is computed at %u to %u Hz, not at %u Hz\n", path.c_str(),
                         kMinPstRate, kMaxPstRate, a->sampleRate());
        else if (!(file.pstLM = ComputePstLM(a->volts().first(a->sampleCount()), a->sampleRate())))
            std::fprintf(stderr, "quavix-cli: %s: no PstLM: its mean is not above 0 V, a value is not finite, or memory ran out\n",
                         path.c_str());
    }
    return file;
}

}  // namespace quavix::cli
