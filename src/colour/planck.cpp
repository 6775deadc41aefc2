/// @brief The Planckian radiator, with the CIE's second radiation constant c2 = 1.4388e-2 m·K.
#include "colour/planck.h"

#include <cmath>

namespace quavix {

namespace {

// c2 / λ in kelvin, for λ in nanometres.
double ExponentScale(double nm) { return kSecondRadiationConstant / (nm * 1e-9); }

double InverseFifthPower(double nm) {
    const double um = nm * 1e-3;
    const double square = um * um;
    return 1.0 / (square * square * um);
}

}  // namespace

double PlanckianAt(double kelvin, double nm) {
    return InverseFifthPower(nm) / std::expm1(ExponentScale(nm) / kelvin);
}

void PlanckianSpectrum(double kelvin, GridSpectrum& spectrum) {
    for (int i = 0; i < kGridCount; ++i) spectrum[static_cast<std::size_t>(i)] = PlanckianAt(kelvin, kGridStartNm + i);
}

// d/dT of λ⁻⁵ / (eˣ − 1) with x = c2/(λT) is the same times x eˣ / (T (eˣ − 1)).
void PlanckianSpectrumAndSlope(double kelvin, GridSpectrum& spectrum, GridSpectrum& slope) {
    for (int i = 0; i < kGridCount; ++i) {
        const double nm = kGridStartNm + i;
        const double x = ExponentScale(nm) / kelvin;
        const double em1 = std::expm1(x);
        const double m = InverseFifthPower(nm) / em1;
        const auto k = static_cast<std::size_t>(i);
        spectrum[k] = m;
        slope[k] = m * x * (em1 + 1.0) / (kelvin * em1);
    }
}

}  // namespace quavix
