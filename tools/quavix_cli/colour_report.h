/// @brief The colour report of quavix-cli colour --report.
#pragma once

#include "arguments.h"
#include "colour/colour_reading.h"

#include <string>

namespace quavix::cli {

/// A CliError when --report does not name a PDF, PNG or BMP file or an --info is wrong: checked
/// before the light is measured.
void CheckColourReportOptions(const Arguments& args);

/// The one-page colour report of `reading` written to --report's file, its fields from --info; a
/// CliError when it cannot be written.
void WriteColourReport(const ColourReading& reading, const Arguments& args);

}  // namespace quavix::cli
