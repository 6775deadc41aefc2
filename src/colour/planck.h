/// @brief The Planckian radiator, with the CIE's second radiation constant c2 = 1.4388e-2 m·K.
#pragma once

#include "colour/spectrum_grid.h"

namespace quavix {

inline constexpr double kSecondRadiationConstant = 1.4388e-2;  ///< m·K

/// Relative spectral exitance of a Planckian radiator at `kelvin`: λ⁻⁵ / (exp(c2 / λT) − 1),
/// with λ in micrometres (the constant first radiation factor is left out).
double PlanckianAt(double kelvin, double nm);

/// The radiator on the grid.
void PlanckianSpectrum(double kelvin, GridSpectrum& spectrum);

/// The radiator and its derivative by temperature on the grid.
void PlanckianSpectrumAndSlope(double kelvin, GridSpectrum& spectrum, GridSpectrum& slope);

}  // namespace quavix
