/// @brief A data file read and analysed, as `analyse` and `report` need it.
#pragma once

#include "analysis/current_measurement.h"
#include "arguments.h"
#include "compliance/assessment.h"
#include "workbook/data_file_reader.h"

#include <optional>
#include <string>

namespace quavix::cli {

struct AnalysedDataFile {
    DataSource source = DataSource::Text;
    CurrentMeasurement measurement;  ///< with the file's model name, serial number and time
    bool filterOn = false;
    std::optional<double> pstLM;  ///< when the file holds at least 20 s at kMinPstRate or more
    Assessment assessment;        ///< the verdicts and warnings of the figures and PstLM
};

/// Reads `path`, analyses it (with the FIR low-pass when "--filter HZ" is given) and computes
/// PstLM when the file is long enough; a CliError when the file cannot be read or is no data
/// file, or (exit status 2) when the cut-off does not lie below half the file's sampling
/// frequency.
AnalysedDataFile AnalyseDataFile(const std::string& path, const Arguments& args);

}  // namespace quavix::cli
