/// @brief The CIE 1931 2° standard observer, 360-830 nm at 1 nm, built into the program.
#pragma once

#include "colorimetry/spectral_result.h"

namespace quavix {

struct ObserverTables {
    SpectrumBlock xBar;
    SpectrumBlock yBar;
    SpectrumBlock zBar;
};

/// The colour-matching functions as spectrum blocks of scale 1 (471 samples each).
const ObserverTables& Cie1931Observer();

}  // namespace quavix
