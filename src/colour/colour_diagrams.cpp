/// @brief The geometry of colour diagrams: the spectral and Planckian loci with their
/// temperature marks, the change between CIE 1931 xy and CIE 1976 u′v′, and the points of the
/// TM-30 colour vector graphic.
#include "colour/colour_diagrams.h"

#include "colour/cct_ohno.h"

#include <cmath>

namespace quavix {

namespace {

// x, y of a CIE 1960 u, v.
Chromaticity XyFromUv(double u, double v) {
    const double d = 2.0 * u - 8.0 * v + 4.0;
    return {3.0 * u / d, 2.0 * v / d};
}

}  // namespace

Chromaticity UvPrimeFromXy(const Chromaticity& xy) {
    const auto [x, y] = xy;
    const double d = -2.0 * x + 12.0 * y + 3.0;
    return {4.0 * x / d, 9.0 * y / d};
}

Chromaticity XyFromUvPrime(const Chromaticity& uvPrime) {
    const auto [u, v] = uvPrime;
    const double d = 6.0 * u - 16.0 * v + 12.0;
    return {9.0 * u / d, 4.0 * v / d};
}

std::vector<Chromaticity> SpectralLocus(int firstNm, int lastNm) {
    const Observer& o = Cie1931Grid();
    std::vector<Chromaticity> locus;
    for (int nm = firstNm; nm <= lastNm; ++nm) {
        const auto k = static_cast<std::size_t>(GridIndex(nm));
        const double sum = o.xBar[k] + o.yBar[k] + o.zBar[k];
        locus.push_back({o.xBar[k] / sum, o.yBar[k] / sum});
    }
    return locus;
}

Chromaticity PlanckianXy(double kelvin) {
    const LocusPoint p = PlanckianLocusAt(kelvin);
    return XyFromUv(p.u, p.v);
}

std::pair<Chromaticity, Chromaticity> IsotemperatureLine(double kelvin, double duv) {
    const LocusPoint p = PlanckianLocusAt(kelvin);
    // The normal to the locus that points to greater v, the side of positive Duv.
    const double length = std::hypot(p.uSlope, p.vSlope);
    double nu = p.vSlope / length;
    double nv = -p.uSlope / length;
    if (nv < 0.0) {
        nu = -nu;
        nv = -nv;
    }
    return {XyFromUv(p.u - duv * nu, p.v - duv * nv), XyFromUv(p.u + duv * nu, p.v + duv * nv)};
}

Tm30VectorGraphic Tm30VectorPoints(const Tm30Figures& f) {
    Tm30VectorGraphic g;
    for (std::size_t j = 0; j < g.reference.size(); ++j) {
        const UcsPoint r = f.referenceMean[j];
        const UcsPoint t = f.testMean[j];
        const double chroma = std::hypot(r.a, r.b);
        g.reference[j] = {r.a / chroma, r.b / chroma};
        g.test[j] = {g.reference[j].a + (t.a - r.a) / chroma, g.reference[j].b + (t.b - r.b) / chroma};
    }
    return g;
}

}  // namespace quavix
