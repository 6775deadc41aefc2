/// @brief The flicker figures of an analysed block, as text for people or as JSON.
#pragma once

#include "analysis/flicker_analyser.h"
#include "json_writer.h"

#include <optional>
#include <string>

namespace quavix::cli {

/// One line per figure; ratios shown in percent.
std::string FiguresText(const FlickerAnalyser& analyser, std::optional<double> pstLM);
/// The figures as members of the current JSON object, keyed by the analyser's field names,
/// ratios as fractions.
void FiguresJson(JsonWriter& json, const FlickerAnalyser& analyser, std::optional<double> pstLM);

}  // namespace quavix::cli
