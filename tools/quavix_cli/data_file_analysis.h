/// @brief A data file read and analysed, as `analyse` and `report` need it.
#pragma once

#include "analysis/current_measurement.h"
#include "arguments.h"
#include "workbook/data_file_reader.h"

#include <optional>
#include <string>

namespace quavix::cli {

struct AnalysedDataFile {
    std::string text;  ///< the program's text of the file, whatever it was saved as
    DataSource source = DataSource::Text;
    CurrentMeasurement measurement;
    bool filterOn = false;
    std::optional<double> pstLM;  ///< when the file holds at least 20 s at kMinPstRate or more
};

/// Reads `path`, analyses it (with the FIR low-pass when "--filter HZ" is given) and computes
/// PstLM when the file is long enough; a CliError when the file cannot be read or is no data file.
AnalysedDataFile AnalyseDataFile(const std::string& path, const Arguments& args);

}  // namespace quavix::cli
