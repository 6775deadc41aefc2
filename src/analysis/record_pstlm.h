/// @brief PstLM of an analysed record, when the record is long enough for it.
#pragma once

#include "analysis/flicker_analyser.h"

#include <optional>

namespace quavix {

/// Whether the record's signal outlasts the flickermeter's settling time, so that PstLM can be
/// had from it (a loaded file, say; a PstLM run always does).
bool LongEnoughForPstLM(const FlickerAnalyser& analyser);

/// PstLM of the analysed signal (its first sampleCount samples at most); none when it is not long
/// enough, at a rate PstLM is not computed at, or when it cannot be computed (see ComputePstLM).
std::optional<double> RecordPstLM(const FlickerAnalyser& analyser);

}  // namespace quavix
