/// @brief The colour figures of a light, as text for people or as JSON.
#pragma once

#include "colour/colour_figures.h"
#include "json_writer.h"

#include <string>

namespace quavix::cli {

/// One line per figure ("CCT: 4000 K"); a figure that is not defined reads "not defined", and the
/// warnings follow, one per line.
std::string ColourText(const ColourFigures& figures);

/// The figures as members of the current JSON object: X, Y, Z, x, y, uPrime, vPrime, cct, duv,
/// cri {ra, r, valid}, tm30 {rf, rg, rfh, rcsh}, warnings; unrounded, null where not defined.
void ColourJson(JsonWriter& json, const ColourFigures& figures);

}  // namespace quavix::cli
