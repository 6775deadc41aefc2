/// @brief A data file read and analysed, as `analyse` and `report` need it.
#include "data_file_analysis.h"

#include "analysis/pstlm.h"
#include "analysis/record_pstlm.h"
#include "cli_error.h"
#include "filter_option.h"

#include <cstdio>

namespace quavix::cli {

namespace {

constexpr std::uint32_t kFilterTaps = 100;

}  // namespace

AnalysedDataFile AnalyseDataFile(const std::string& path, const Arguments& args) {
    AnalysedDataFile file;
    const DataFile read = ReadDataFile(path, kFilterTaps);
    if (!read.ok()) throw CliError{kExitFailure, read.measurement.problem};
    const FileMeasurement& m = read.measurement;
    file.source = read.source;
    const FilterOption filter = ReadFilterOption(args, m.header.sampleRate, "the file's sampling frequency");
    file.filterOn = filter.on;

    auto analyser = CreateAnalyser(m.header.sampleCount, m.header.sampleRate, kFilterTaps, filter.cutoffHz);
    if (!analyser) throw CliError{kExitFailure, path + ": no memory for " + std::to_string(m.header.sampleCount) + " samples"};
    FlickerAnalyser& a = *analyser;
    FillAnalyser(m, a);
    a.Analyse(file.filterOn);
    file.measurement.SetMeasurement(std::move(analyser), m.modelName, m.serialNumber, m.timeText);
    // PstLM for a record longer than its settling time; where there is none, a note says why.
    if (LongEnoughForPstLM(a)) {
        if (!PstRateServed(a.sampleRate()))
            std::fprintf(stderr, "quavix-cli: %s: no PstLM: it is computed at %u to %u Hz, not at %u Hz\n", path.c_str(),
                         kMinPstRate, kMaxPstRate, a.sampleRate());
        else if (!(file.pstLM = RecordPstLM(a)))
            std::fprintf(stderr, "quavix-cli: %s: no PstLM: its mean is not above 0 V, a value is not finite, or memory ran out\n",
                         path.c_str());
    }
    // A file keeps neither the meter's codes nor its dark levels.
    file.assessment = Assess(a, file.pstLM, MeasurementContext{});
    return file;
}

}  // namespace quavix::cli
