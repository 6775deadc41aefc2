/// @brief quavix-cli analyse of several files: a row each, analysed side by side, in their order.
#pragma once

#include "arguments.h"
#include "data_file_analysis.h"

#include <string>
#include <vector>

namespace quavix::cli {

/// Today's JSON object of one analysed file: file, source, size, gain, figures and verdicts.
std::string DataFileJson(const std::string& path, const AnalysedDataFile& file);

/// Analyses `paths` on "--jobs N" threads (default: one per core) and writes one row per file in
/// their order: CSV (to "--csv FILE", or stdout) and, with --json, a JSON array on stdout. A file
/// that cannot be analysed gets its row with the error; the others are written all the same, and
/// the exit status is then 1.
int AnalyseBatch(const std::vector<std::string>& paths, const Arguments& args);

}  // namespace quavix::cli
