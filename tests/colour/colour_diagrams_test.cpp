// The geometry of the colour diagrams against published chromaticities (the spectral locus, CIE
// illuminant A, D65 in u′v′), the CCT computation's own definition of Duv, and closed forms of the
// TM-30 colour vector graphic.
#include "colour/cct_ohno.h"
#include "colour/colour_diagrams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quavix {
namespace {

// CIE 1960 u, v of an x, y.
Chromaticity Uv1960FromXy(const Chromaticity& xy) {
    const double d = -2.0 * xy.first + 12.0 * xy.second + 3.0;
    return {4.0 * xy.first / d, 6.0 * xy.second / d};
}

// D65 (CIE 15: x 0.31271, y 0.32902; u′ 0.1978, v′ 0.4683) and the equal-energy point (4/19, 9/19).
TEST(ColourDiagrams, UvPrimeOfPublishedWhitesAndBack) {
    const Chromaticity d65 = UvPrimeFromXy({0.31271, 0.32902});
    EXPECT_NEAR(d65.first, 0.1978, 5e-5);
    EXPECT_NEAR(d65.second, 0.4683, 5e-5);
    const Chromaticity e = UvPrimeFromXy({1.0 / 3.0, 1.0 / 3.0});
    EXPECT_NEAR(e.first, 4.0 / 19.0, 1e-12);
    EXPECT_NEAR(e.second, 9.0 / 19.0, 1e-12);
    for (const Chromaticity xy : {Chromaticity{0.31271, 0.32902}, Chromaticity{0.7347, 0.2653}, Chromaticity{0.17, 0.005}}) {
        const Chromaticity back = XyFromUvPrime(UvPrimeFromXy(xy));
        EXPECT_NEAR(back.first, xy.first, 1e-14);
        EXPECT_NEAR(back.second, xy.second, 1e-14);
    }
}

// The chromaticities of spectral stimuli as the CIE tabulates them for the 1931 observer.
TEST(ColourDiagrams, SpectralLocusHasThePublishedChromaticities) {
    const std::vector<Chromaticity> locus = SpectralLocus();
    ASSERT_EQ(locus.size(), 321u);  // 380 to 700 nm
    struct Point {
        int nm;
        double x, y;
    };
    for (const Point p : {Point{380, 0.17411, 0.00496}, Point{450, 0.15664, 0.01771}, Point{500, 0.00817, 0.53842},
                          Point{520, 0.07430, 0.83380}, Point{550, 0.30160, 0.69231}, Point{600, 0.62704, 0.37249},
                          Point{700, 0.73469, 0.26531}}) {
        const Chromaticity c = locus[static_cast<std::size_t>(p.nm - 380)];
        EXPECT_NEAR(c.first, p.x, 2e-4) << p.nm;
        EXPECT_NEAR(c.second, p.y, 2e-4) << p.nm;
    }
}

// CIE illuminant A is defined as a Planckian radiator of 2848 K on the older constant c2 =
// 1.435e-2 m·K: on today's 1.4388e-2 the same spectrum belongs to 2848 × 1.4388 / 1.435 K (about
// 2856 K). Its published chromaticity is x 0.44757, y 0.40745.
TEST(ColourDiagrams, PlanckianLocusPassesThroughIlluminantA) {
    const Chromaticity a = PlanckianXy(2848.0 * 1.4388 / 1.435);
    EXPECT_NEAR(a.first, 0.44757, 5e-5);
    EXPECT_NEAR(a.second, 0.40745, 5e-5);
}

// The ends of a temperature mark have the mark's temperature and Duv of the asked size, the
// second above the locus.
TEST(ColourDiagrams, IsotemperatureLinesCrossTheLocusAtTheirTemperature) {
    const auto cct = CreateOhnoCct();
    for (double kelvin : {1500.0, 2700.0, 4000.0, 6500.0, 10000.0}) {
        const auto [below, above] = IsotemperatureLine(kelvin, 0.02);
        const auto low = cct->Solve(Uv1960FromXy(below));
        const auto high = cct->Solve(Uv1960FromXy(above));
        ASSERT_TRUE(low && high) << kelvin;
        EXPECT_NEAR(low->kelvin, kelvin, 1e-3 * kelvin) << kelvin;
        EXPECT_NEAR(high->kelvin, kelvin, 1e-3 * kelvin) << kelvin;
        EXPECT_NEAR(low->duv, -0.02, 1e-5) << kelvin;
        EXPECT_NEAR(high->duv, 0.02, 1e-5) << kelvin;
    }
}

// A bin whose reference mean is (20, 0) and test mean (22, 2) draws from (1, 0) to (1.1, 0.1);
// one at (0, −10) that loses half its chroma draws from (0, −1) to (0, −0.5).
TEST(ColourDiagrams, VectorGraphicScalesEachBinByItsReferenceChroma) {
    Tm30Figures f;
    for (auto& m : f.referenceMean) m = {3.0, 4.0};
    f.testMean = f.referenceMean;
    f.referenceMean[0] = {20.0, 0.0};
    f.testMean[0] = {22.0, 2.0};
    f.referenceMean[12] = {0.0, -10.0};
    f.testMean[12] = {0.0, -5.0};
    const Tm30VectorGraphic g = Tm30VectorPoints(f);
    EXPECT_DOUBLE_EQ(g.reference[0].a, 1.0);
    EXPECT_DOUBLE_EQ(g.reference[0].b, 0.0);
    EXPECT_DOUBLE_EQ(g.test[0].a, 1.1);
    EXPECT_DOUBLE_EQ(g.test[0].b, 0.1);
    EXPECT_DOUBLE_EQ(g.reference[12].b, -1.0);
    EXPECT_DOUBLE_EQ(g.test[12].a, 0.0);
    EXPECT_DOUBLE_EQ(g.test[12].b, -0.5);
    // An unchanged bin stays on the circle where its reference is.
    EXPECT_DOUBLE_EQ(g.test[5].a, 0.6);
    EXPECT_DOUBLE_EQ(g.test[5].b, 0.8);
}

}  // namespace
}  // namespace quavix
