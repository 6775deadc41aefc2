/// @brief Correlated colour temperature and Duv by Ohno's method (2014), refined on the exact locus.
///
/// Y. Ohno, "Practical use and calculation of CCT and Duv", LEUKOS 10(1), 2014.
#include "colour/cct_ohno.h"

#include "colour/planck.h"

#include <algorithm>
#include <cmath>

namespace quavix {

namespace {

constexpr double kTableStep = 1.01;
// Below this |Duv| the triangular solution is the better one (Ohno's choice).
constexpr double kTriangularDuv = 0.002;
// Ohno's correction of the parabolic solution's bias for a 1 % table.
constexpr double kParabolicCorrection = 0.99991;
constexpr int kMaxRefinements = 30;
constexpr double kRefinedKelvin = 1e-4;

double Sign(double value) { return value < 0.0 ? -1.0 : 1.0; }

}  // namespace

LocusPoint PlanckianLocusAt(double kelvin) {
    GridSpectrum m, dm;
    PlanckianSpectrumAndSlope(kelvin, m, dm);
    const Observer& o = Cie1931Grid();
    const Tristimulus t = TristimulusSums(m, o);
    const Tristimulus dt = TristimulusSums(dm, o);
    const double d = t.X + 15.0 * t.Y + 3.0 * t.Z;
    const double dd = dt.X + 15.0 * dt.Y + 3.0 * dt.Z;
    return {4.0 * t.X / d, 6.0 * t.Y / d, 4.0 * (dt.X * d - t.X * dd) / (d * d), 6.0 * (dt.Y * d - t.Y * dd) / (d * d)};
}

std::unique_ptr<OhnoCct> CreateOhnoCct() {
    std::unique_ptr<OhnoCct> cct(new OhnoCct());
    for (double kelvin = OhnoCct::kTableLowKelvin; kelvin < OhnoCct::kTableHighKelvin * kTableStep;
         kelvin *= kTableStep) {
        const LocusPoint p = PlanckianLocusAt(kelvin);
        cct->table_.push_back({kelvin, p.u, p.v});
    }
    return cct;
}

std::optional<CctDuv> OhnoCct::Solve(Chromaticity uv) const {
    const double u = uv.first;
    const double v = uv.second;
    if (!std::isfinite(u) || !std::isfinite(v)) return std::nullopt;
    const auto distance = [&](const Entry& e) { return std::hypot(u - e.u, v - e.v); };
    std::size_t m = 0;
    double nearest = distance(table_[0]);
    for (std::size_t i = 1; i < table_.size(); ++i) {
        const double d = distance(table_[i]);
        if (d < nearest) {
            nearest = d;
            m = i;
        }
    }
    if (m == 0 || m + 1 == table_.size()) return CctDuv{table_[m].kelvin, nearest * Sign(v - table_[m].v)};

    const Entry& before = table_[m - 1];
    const Entry& at = table_[m];
    const Entry& after = table_[m + 1];
    const double dBefore = distance(before);
    const double dAt = nearest;
    const double dAfter = distance(after);

    // Triangular solution: the foot of the perpendicular on the chord between the neighbours.
    const double chord = std::hypot(after.u - before.u, after.v - before.v);
    const double along = (dBefore * dBefore - dAfter * dAfter + chord * chord) / (2.0 * chord);
    double kelvin = before.kelvin + (after.kelvin - before.kelvin) * along / chord;
    const double vChord = before.v + (after.v - before.v) * along / chord;
    const double duvTriangular = std::sqrt(std::fabs(dBefore * dBefore - along * along)) * Sign(v - vChord);
    if (std::fabs(duvTriangular) >= kTriangularDuv) {
        // Parabolic solution: the minimum of the parabola through the three distances.
        const double t0 = before.kelvin, t1 = at.kelvin, t2 = after.kelvin;
        const double x = (t2 - t1) * (t0 - t2) * (t1 - t0);
        const double a = (t0 * (dAfter - dAt) + t1 * (dBefore - dAfter) + t2 * (dAt - dBefore)) / x;
        const double b = -(t0 * t0 * (dAfter - dAt) + t1 * t1 * (dBefore - dAfter) + t2 * t2 * (dAt - dBefore)) / x;
        kelvin = -b / (2.0 * a) * kParabolicCorrection;
    }

    // Gauss-Newton on the squared distance to the exact locus; it converges from this close start.
    LocusPoint p = PlanckianLocusAt(kelvin);
    for (int i = 0; i < kMaxRefinements; ++i) {
        const double step = ((u - p.u) * p.uSlope + (v - p.v) * p.vSlope) / (p.uSlope * p.uSlope + p.vSlope * p.vSlope);
        kelvin = std::clamp(kelvin + step, before.kelvin, after.kelvin);
        p = PlanckianLocusAt(kelvin);
        if (std::fabs(step) < kRefinedKelvin) break;
    }
    return CctDuv{kelvin, std::hypot(u - p.u, v - p.v) * Sign(v - p.v)};
}

}  // namespace quavix
