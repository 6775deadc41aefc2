/// @brief CIE daylight illuminants (the D series) at any correlated colour temperature, from the
/// components S0, S1 and S2.
#pragma once

#include "colour/spectrum_grid.h"
#include "colour/tristimulus.h"

namespace quavix {

inline constexpr double kMinDaylightKelvin = 4000.0;
inline constexpr double kMaxDaylightKelvin = 25000.0;

/// The chromaticity x, y of CIE daylight at `kelvin` (4000 to 25000 K, clamped).
Chromaticity DaylightChromaticity(double kelvin);

/// The relative spectrum at `nm` (S0 + M1 S1 + M2 S2, the components linear between their 5-nm
/// rows; 0 outside 300-830 nm). M1 and M2 are not rounded, as colour rendering references want.
double DaylightAt(double kelvin, double nm);

/// The daylight spectrum on the grid.
void DaylightSpectrum(double kelvin, GridSpectrum& spectrum);

}  // namespace quavix
