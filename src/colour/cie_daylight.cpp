/// @brief CIE daylight illuminants (the D series) at any correlated colour temperature.
#include "colour/cie_daylight.h"

#include "colour/spectral_tables.h"

#include <algorithm>
#include <cmath>

namespace quavix {

namespace {

struct Weights {
    double m1;
    double m2;
};

// The kelvin value is clamped through DaylightChromaticity; M1 and M2 are the CIE ratios over M =
// 0.0241 + 0.2562x − 0.7341y, kept unrounded.
Weights ComponentWeights(double kelvin) {
    const auto [x, y] = DaylightChromaticity(kelvin);
    const double m = 0.0241 + 0.2562 * x - 0.7341 * y;
    return {(-1.3515 - 1.7703 * x + 5.9114 * y) / m, (0.0300 - 31.4424 * x + 30.0717 * y) / m};
}

// The components on the grid, built once.
struct BasisGrid {
    GridSpectrum s0{}, s1{}, s2{};
};

// Built once on first call by resampling columns 0, 1 and 2 of the basis table onto the grid.
const BasisGrid& Basis() {
    static const BasisGrid basis = [] {
        BasisGrid b;
        TableToGrid(CieDaylightBasis(), 0, b.s0);
        TableToGrid(CieDaylightBasis(), 1, b.s1);
        TableToGrid(CieDaylightBasis(), 2, b.s2);
        return b;
    }();
    return basis;
}

}  // namespace

Chromaticity DaylightChromaticity(double kelvin) {
    const double t = std::clamp(kelvin, kMinDaylightKelvin, kMaxDaylightKelvin);
    const double t2 = t * t;
    const double t3 = t2 * t;
    // Uses the CIE daylight locus formula, whose coefficients switch at 7000 K; y then follows
    // from x by the quadratic on the next line.
    const double x = t <= 7000.0 ? -4.6070e9 / t3 + 2.9678e6 / t2 + 0.09911e3 / t + 0.244063
                                 : -2.0064e9 / t3 + 1.9018e6 / t2 + 0.24748e3 / t + 0.237040;
    return {x, -3.000 * x * x + 2.870 * x - 0.275};
}

double DaylightAt(double kelvin, double nm) {
    const Weights w = ComponentWeights(kelvin);
    const SpectralTable& table = CieDaylightBasis();
    return table.At(nm, 0) + w.m1 * table.At(nm, 1) + w.m2 * table.At(nm, 2);
}

// Computes the weights once per call and fills every grid point from the precomputed components.
void DaylightSpectrum(double kelvin, GridSpectrum& spectrum) {
    const Weights w = ComponentWeights(kelvin);
    const BasisGrid& b = Basis();
    for (std::size_t k = 0; k < spectrum.size(); ++k) spectrum[k] = b.s0[k] + w.m1 * b.s1[k] + w.m2 * b.s2[k];
}

}  // namespace quavix
