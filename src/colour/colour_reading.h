/// @brief A colour on show: the spectrum, its colour figures and where the light was measured.
#pragma once

#include "colorimetry/spectral_result.h"
#include "colour/colour_figures.h"

#include <string>

namespace quavix {

/// One reading of the meter (its spectrum absolute, in mW/(m²·nm)), or a spectrum file (its
/// values relative, in the file's own scale).
struct ColourReading {
    SpectrumBlock spectrum;
    ColourFigures figures;  ///< `figures.measured` tells a meter reading from a file
    std::string meterSerial;  ///< for a meter reading
    std::string modelName;    ///< for a meter reading
    bool luminance = false;   ///< the meter measures luminance (Lv), cd/m² rather than lx
    std::string fileName;     ///< for a spectrum file: its name without the folder
};

}  // namespace quavix
