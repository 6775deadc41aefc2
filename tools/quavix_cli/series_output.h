/// @brief A series row as one line of JSON (JSON Lines), keyed by the CSV's column names.
#pragma once

#include "series/series_row.h"

#include <string>

namespace quavix::cli {

/// The row as a JSON object of the columns of `set`: numbers unrounded, null where a value is not
/// defined or a limit is not judged.
std::string SeriesRowJson(const SeriesRow& row, SeriesColumnSet set);

}  // namespace quavix::cli
