/// @brief Tristimulus values of a spectrum on the grid, and the chromaticity coordinates from them.
#pragma once

#include "colour/spectrum_grid.h"

namespace quavix {

struct Tristimulus {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

/// Colour-matching functions on the grid.
struct Observer {
    GridSpectrum xBar{};
    GridSpectrum yBar{};
    GridSpectrum zBar{};
};

/// The CIE 1931 2° observer (as the illuminance computation has it) and the CIE 1964 10°
/// observer, on the grid; built once.
const Observer& Cie1931Grid();
const Observer& Cie1964Grid();

/// Sums of spectrum × x̄, ȳ, z̄ over the grid from `firstNm` to `lastNm`, unscaled.
Tristimulus TristimulusSums(const GridSpectrum& spectrum, const Observer& observer, int firstNm = kGridStartNm,
                            int lastNm = kGridEndNm);

/// Sums of spectrum × reflectance × x̄, ȳ, z̄, each times `scale`: the colour of a sample lit by the
/// spectrum.
Tristimulus ReflectedTristimulus(const GridSpectrum& spectrum, const GridSpectrum& reflectance,
                                 const Observer& observer, double scale, int firstNm = kGridStartNm,
                                 int lastNm = kGridEndNm);

/// The sums of TristimulusSums scaled so that Y is 100.
Tristimulus RelativeTristimulus(const GridSpectrum& spectrum, const Observer& observer, int firstNm = kGridStartNm,
                                int lastNm = kGridEndNm);

struct Chromaticity {
    double first = 0.0;
    double second = 0.0;
};

Chromaticity ChromaticityXy(const Tristimulus& t);  ///< CIE 1931 x, y
Chromaticity Uv1960(const Tristimulus& t);          ///< CIE 1960 UCS u, v (CCT, Duv, CIE 13.3)
Chromaticity UvPrime1976(const Tristimulus& t);     ///< CIE 1976 UCS u′, v′

}  // namespace quavix
