/// @brief The tab-separated data file a measurement is saved to and read from.
#pragma once

#include "analysis/current_measurement.h"
#include "analysis/flicker_analyser.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quavix {

struct DataFileHeader {
    std::uint32_t sampleCount;
    std::uint32_t sampleRate;
    int gainIndex;
};

/// What a save came to: true when the file was written; otherwise `problem` says why.
struct SaveResult {
    std::string problem;  ///< e.g. "Permission denied", empty on success

    explicit operator bool() const { return problem.empty(); }
};

/// Writes the data file. It is written under a temporary name beside `path` and takes the name
/// only when complete, so a failed save (no analyser, no right to write, a full disk) leaves
/// nothing under `path` but what was there before.
SaveResult SaveMeasurementFile(const CurrentMeasurement& measurement, const std::filesystem::path& path);
/// Sample count, sampling frequency and gain index of a whole data file; none when the count or
/// the frequency is missing or outside what an analyser can be built for. A gain (1 to 4) that is
/// missing or out of range reads as gain 1 (index 0).
std::optional<DataFileHeader> ReadMeasurementHeader(std::string_view text);
/// Reads the voltage column into the analyser's volts, up to its capacity.
void ReadMeasurementVoltages(std::string_view text, FlickerAnalyser& analyser);

}  // namespace quavix
