/// @brief Fuzzes the data-file reader, then the analysis and the verdicts of what it read.
#include "analysis/flicker_analyser.h"
#include "analysis/measurement_reader.h"
#include "compliance/assessment.h"
#include "compliance/verdict_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quavix::FileMeasurement read = quavix::ReadMeasurementText(text, 100);
    if (!read.ok()) return 0;
    // A small analyser keeps each run fast; the file's rows beyond it are left out as a longer
    // file's rows beyond the capacity are.
    read.header.sampleCount = std::min<std::uint32_t>(read.header.sampleCount, 4096);
    const auto analyser = quavix::CreateAnalyser(read.header.sampleCount, read.header.sampleRate, 100,
                                                 read.header.sampleRate / 4.0);
    if (!analyser || !quavix::FillAnalyser(read, *analyser)) return 0;
    // Unfiltered, then filtered twice over: each pass leaves a shorter signal behind.
    for (const bool filterOn : {false, true, true}) {
        if (!analyser->Analyse(filterOn)) continue;
        const quavix::Assessment assessment = quavix::Assess(*analyser, std::nullopt, quavix::MeasurementContext{});
        for (const quavix::RuleVerdict& verdict : assessment.rules) quavix::RuleVerdictText(assessment, verdict);
        quavix::VerdictLine(assessment);
        assessment.warnings.Texts();
    }
    return 0;
}
