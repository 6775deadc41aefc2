// CIECAM02 and CAM02-UCS against published worked examples. Those examples let D follow from the
// adapting luminance (D = F (1 - e^((-LA - 42) / 92) / 3.6)); the program fixes D = 1, so the
// test hands the class the examples' D.
#include "colour/cam02_ucs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quavix {
namespace {

double DegreeOfAdaptation(double adaptingLuminance) {
    return 1.0 - std::exp((-adaptingLuminance - 42.0) / 92.0) / 3.6;
}

// J, M and h back from J', a', b' (Luo, Cui and Li's c1 = 0.007, c2 = 0.0228).
struct Jmh {
    double j, m, h;
};
Jmh FromUcs(const UcsColour& c) {
    const double mPrime = std::hypot(c.a, c.b);
    double h = std::atan2(c.b, c.a) * 180.0 / std::numbers::pi;
    if (h < 0) h += 360.0;
    return {c.j / (1.7 - 0.007 * c.j), std::expm1(0.0228 * mPrime) / 0.0228, h};
}

// colour-science's documented example: XYZ (19.01, 20.00, 21.78) under a white of (95.05, 100,
// 108.88), LA 318.31 cd/m², Yb 20, average surround: J = 41.7310911, M = 0.1088421,
// h = 219.0484326, and in CAM02-UCS (54.9043313, -0.0844236, -0.0684831).
TEST(Cam02Ucs, NearlyNeutralSampleOfThePublishedExample) {
    const Cam02Ucs space({95.05, 100.0, 108.88}, 318.31, 20.0, DegreeOfAdaptation(318.31));
    const UcsColour c = space.Convert({19.01, 20.00, 21.78});
    EXPECT_NEAR(c.j, 54.9043313, 1e-6);
    EXPECT_NEAR(c.a, -0.0844236, 1e-6);
    EXPECT_NEAR(c.b, -0.0684831, 1e-6);
    const Jmh jmh = FromUcs(c);
    EXPECT_NEAR(jmh.j, 41.7310911, 1e-6);
    EXPECT_NEAR(jmh.m, 0.1088421, 1e-6);
    EXPECT_NEAR(jmh.h, 219.0484326, 1e-5);
}

// The CIE 159 sample (19.31, 23.93, 10.14) under a white of (98.88, 90, 32.02), LA 20, Yb 18,
// average surround, as the Lighting Toolbox documents it to five digits: J = 47.686, M = 29.759,
// a_M = -29.629, b_M = -2.7829 (the hue from a_M and b_M).
TEST(Cam02Ucs, ColourfulSampleOfTheCieExample) {
    const Cam02Ucs space({98.88, 90.0, 32.02}, 20.0, 18.0, DegreeOfAdaptation(20.0));
    const Jmh jmh = FromUcs(space.Convert({19.31, 23.93, 10.14}));
    EXPECT_NEAR(jmh.j, 47.686, 0.0005);
    EXPECT_NEAR(jmh.m, 29.759, 0.0005);
    EXPECT_NEAR(jmh.h, std::atan2(-2.7829, -29.629) * 180.0 / std::numbers::pi + 360.0, 0.001);
}

// The adopted white itself: J' = 100, whatever the white, and almost no chroma (the first row of
// the Hunt-Pointer-Estévez matrix sums to 1.00001, not 1, which leaves M' = 0.006).
TEST(Cam02Ucs, TheWhiteIsLightnessHundredWithoutChroma) {
    for (const Tristimulus white : {Tristimulus{95.05, 100, 108.88}, Tristimulus{109.85, 100, 35.58}}) {
        const UcsColour c = Cam02Ucs(white).Convert(white);
        EXPECT_NEAR(c.j, 100.0, 1e-9);
        EXPECT_LT(std::hypot(c.a, c.b), 0.01);
    }
}

}  // namespace
}  // namespace quavix
