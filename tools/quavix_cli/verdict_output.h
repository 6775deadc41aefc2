/// @brief The verdicts of the flicker limits and the measurement's warnings, as text or as JSON.
#pragma once

#include "compliance/assessment.h"
#include "json_writer.h"

#include <string>

namespace quavix::cli {

/// One line per rule, then one line per warning.
std::string VerdictsText(const Assessment& assessment);
/// "verdicts", "warnings" and "figuresTrustworthy" as members of the current JSON object.
void VerdictsJson(JsonWriter& json, const Assessment& assessment);

}  // namespace quavix::cli
