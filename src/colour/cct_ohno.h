/// @brief Correlated colour temperature and Duv by Ohno's method (2014), refined on the exact locus.
#pragma once

#include "colour/tristimulus.h"

#include <memory>
#include <optional>
#include <vector>

namespace quavix {

/// A point of the Planckian locus in the CIE 1960 UCS, with its slope by temperature; the locus
/// comes from the CIE 1931 2° observer over 360-830 nm at 1 nm and c2 = 1.4388e-2 m·K.
struct LocusPoint {
    double u = 0.0;
    double v = 0.0;
    double uSlope = 0.0;  ///< du/dT per kelvin
    double vSlope = 0.0;
};

LocusPoint PlanckianLocusAt(double kelvin);

struct CctDuv {
    double kelvin = 0.0;
    double duv = 0.0;  ///< distance from the locus in the CIE 1960 UCS, positive above it
};

/// Ohno's table of the locus at 1 % steps of temperature, his triangular solution near the locus
/// (|Duv| < 0.002) and his parabolic one farther away; then Gauss-Newton steps along the exact
/// locus bring the temperature to the nearest point within a thousandth of a kelvin.
class OhnoCct {
public:
    static constexpr double kTableLowKelvin = 950.0;
    static constexpr double kTableHighKelvin = 26500.0;

    /// The temperature and Duv of the locus point nearest to (u, v). When that point lies beyond
    /// an end of the table, the end itself (950 K or about 26600 K) and the distance to it; none
    /// when (u, v) is not finite.
    std::optional<CctDuv> Solve(Chromaticity uv) const;

private:
    friend std::unique_ptr<OhnoCct> CreateOhnoCct();
    OhnoCct() = default;

    struct Entry {
        double kelvin;
        double u;
        double v;
    };
    std::vector<Entry> table_;
};

/// Builds the table (a few milliseconds).
std::unique_ptr<OhnoCct> CreateOhnoCct();

}  // namespace quavix
