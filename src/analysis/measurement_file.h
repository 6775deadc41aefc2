/// @brief The tab-separated data file a measurement is saved to and read from.
#pragma once

#include "analysis/current_measurement.h"
#include "analysis/flicker_analyser.h"

#include <filesystem>
#include <string>

namespace quavix {

/// What a save came to: true when the file was written; otherwise `problem` says why.
struct SaveResult {
    std::string problem;  ///< e.g. "Permission denied", empty on success

    explicit operator bool() const { return problem.empty(); }
};

/// Writes the data file: the header with the figures, the voltage column (the measured signal,
/// signalCount() rows) and the spectrum. It is written under a temporary name beside `path` and
/// takes the name only when complete, so a failed save (no analyser, no right to write, a full
/// disk) leaves nothing under `path` but what was there before. measurement_reader.h reads it.
SaveResult SaveMeasurementFile(const CurrentMeasurement& measurement, const std::filesystem::path& path);

}  // namespace quavix
