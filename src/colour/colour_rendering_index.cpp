/// @brief The CIE 13.3-1995 colour rendering index: R1…R14 and Ra.
#include "colour/colour_rendering_index.h"

#include "colour/cie_daylight.h"
#include "colour/planck.h"
#include "colour/spectral_tables.h"
#include "colour/tristimulus.h"

#include <cmath>

namespace quavix {

namespace {

constexpr int kGeneralSampleCount = 8;  // Ra is the mean of R1…R8

// The c and d of CIE 13.3's von Kries transform in the CIE 1960 UCS.
struct Cd {
    double c;
    double d;
};

Cd CdOf(Chromaticity uv) {
    const auto [u, v] = uv;
    return {(4.0 - u - 10.0 * v) / v, (1.708 * v + 0.404 - 1.481 * u) / v};
}

// A test-source colour adapted to the reference: (c, d) of the colour, with the ratios of the
// reference's and the test source's own (c, d).
Chromaticity Adapted(Cd colour, double cRatio, double dRatio) {
    const double c = cRatio * colour.c;
    const double d = dRatio * colour.d;
    const double denominator = 16.518 + 1.481 * c - d;
    return {(10.872 + 0.404 * c - 4.0 * d) / denominator, 5.520 / denominator};
}

struct Uvw {
    double u, v, w;
};

// U*, V*, W* of a colour of luminance factor y (white 100) and chromaticity uv against the white.
Uvw UvwOf(double y, Chromaticity uv, Chromaticity white) {
    const double w = 25.0 * std::cbrt(y) - 17.0;
    return {13.0 * w * (uv.first - white.first), 13.0 * w * (uv.second - white.second), w};
}

}  // namespace

void CriReference(double kelvin, GridSpectrum& reference) {
    if (kelvin < kCriDaylightKelvin) PlanckianSpectrum(kelvin, reference);
    else DaylightSpectrum(kelvin, reference);
}

std::unique_ptr<ColourRenderingIndex> CreateColourRenderingIndex() {
    std::unique_ptr<ColourRenderingIndex> cri(new ColourRenderingIndex());
    for (int s = 0; s < kCriSampleCount; ++s) TableToGrid(Cie13TestSamples(), s, cri->samples_[static_cast<std::size_t>(s)]);
    return cri;
}

CriFigures ColourRenderingIndex::Compute(const GridSpectrum& test, const GridSpectrum& reference) const {
    const Observer& o = Cie1931Grid();
    const Tristimulus testSums = TristimulusSums(test, o);
    const Tristimulus referenceSums = TristimulusSums(reference, o);
    const double testScale = 100.0 / testSums.Y;
    const double referenceScale = 100.0 / referenceSums.Y;
    const Chromaticity testWhite = Uv1960(testSums);
    const Chromaticity referenceWhite = Uv1960(referenceSums);
    const Cd testCd = CdOf(testWhite);
    const Cd referenceCd = CdOf(referenceWhite);
    const double cRatio = referenceCd.c / testCd.c;
    const double dRatio = referenceCd.d / testCd.d;
    const Chromaticity adaptedWhite = Adapted(testCd, cRatio, dRatio);

    CriFigures figures;
    double generalSum = 0.0;
    for (int s = 0; s < kCriSampleCount; ++s) {
        const GridSpectrum& sample = samples_[static_cast<std::size_t>(s)];
        const Tristimulus litByTest = ReflectedTristimulus(test, sample, o, testScale);
        const Tristimulus litByReference = ReflectedTristimulus(reference, sample, o, referenceScale);
        const Uvw t = UvwOf(litByTest.Y, Adapted(CdOf(Uv1960(litByTest)), cRatio, dRatio), adaptedWhite);
        const Uvw r = UvwOf(litByReference.Y, Uv1960(litByReference), referenceWhite);
        const double difference = std::sqrt((t.u - r.u) * (t.u - r.u) + (t.v - r.v) * (t.v - r.v) + (t.w - r.w) * (t.w - r.w));
        const double index = 100.0 - 4.6 * difference;
        figures.r[static_cast<std::size_t>(s)] = index;
        if (s < kGeneralSampleCount) generalSum += index;
    }
    figures.ra = generalSum / kGeneralSampleCount;
    return figures;
}

}  // namespace quavix
