// Colours to draw with, against the sRGB standard (its white, primaries and transfer curve) and
// against Argyll CMS's colours of the CIE 13.3 test colour samples under D65.
#include "colour/display_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace quavix {
namespace {

// The hue in degrees (0 red, 120 green, 240 blue) of an RGB colour, as HSV has it.
double Hue(const Srgb& c) {
    const double hue = std::atan2(std::sqrt(3.0) * (c.g - c.b), 2.0 * c.r - c.g - c.b) * 180.0 / M_PI;
    return hue < 0.0 ? hue + 360.0 : hue;
}

void ExpectColour(const Srgb& c, double r, double g, double b, double tolerance) {
    EXPECT_NEAR(c.r, r, tolerance);
    EXPECT_NEAR(c.g, g, tolerance);
    EXPECT_NEAR(c.b, b, tolerance);
}

// D65 is the sRGB white; its primaries sit at x, y (0.64, 0.33), (0.30, 0.60), (0.15, 0.06).
TEST(DisplayColours, TheSrgbWhiteAndPrimaries) {
    ExpectColour(LinearSrgb({0.95047, 1.0, 1.08883}), 1.0, 1.0, 1.0, 1e-3);
    ExpectColour(ChromaticityColour({0.3127, 0.3290}), 1.0, 1.0, 1.0, 1e-3);
    ExpectColour(ChromaticityColour({0.64, 0.33}), 1.0, 0.0, 0.0, 2e-3);
    ExpectColour(ChromaticityColour({0.30, 0.60}), 0.0, 1.0, 0.0, 2e-3);
    ExpectColour(ChromaticityColour({0.15, 0.06}), 0.0, 0.0, 1.0, 2e-3);
}

// The transfer curve: linear below 0.0031308 (to 0.04045), 18 % grey at 0.4613, clipped to 0…1.
TEST(DisplayColours, TheSrgbTransferCurve) {
    ExpectColour(EncodeSrgb({0.0031308, 0.18, 1.0}), 0.04045, 0.4613, 1.0, 1e-4);
    ExpectColour(EncodeSrgb({-0.2, 1.5, 0.001}), 0.0, 1.0, 0.01292, 1e-6);
}

// The rainbow's hues: violet, blue, cyan, green, yellow, orange and red in their places, at full
// brightness between 420 and 700 nm and dimmer towards the ends of vision.
TEST(DisplayColours, SpectralColoursRunThroughTheHues) {
    struct Band {
        double nm;
        double lowHue, highHue;
    };
    for (const Band band : {Band{400, 260, 300}, Band{450, 220, 250}, Band{490, 175, 200}, Band{530, 95, 140},
                            Band{575, 50, 70}, Band{610, 25, 45}, Band{650, 0, 5}}) {
        const Srgb c = WavelengthColour(band.nm);
        EXPECT_NEAR(std::max({c.r, c.g, c.b}), band.nm < 420 ? std::pow(0.65, 0.8) : 1.0, 1e-12) << band.nm;  // 400 nm: 65 %
        EXPECT_GE(Hue(c), band.lowHue) << band.nm;
        EXPECT_LE(Hue(c), band.highHue) << band.nm;
    }
    EXPECT_NEAR(WavelengthColour(780).r, std::pow(0.3, 0.8), 1e-12);
    EXPECT_EQ(WavelengthColour(379).r + WavelengthColour(781).r, 0.0);
}

// X, Y, Z of each sample under D65 as Argyll computes them from the same reflectances
// (tests/data/argyll_tcs_xyz_d65.txt), in sRGB. Argyll's D65 is the tabulated one, ours
// comes from the daylight components at 6504 K: they differ by a few tenths of a percent.
TEST(DisplayColours, TestColourSamplesUnderD65AsArgyllHasThem) {
    std::ifstream file(QUAVIX_TEST_DATA "/argyll_tcs_xyz_d65.txt");
    ASSERT_TRUE(file);
    std::string line;
    int samples = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string name;
        Tristimulus t;
        ASSERT_TRUE(row >> name >> t.X >> t.Y >> t.Z) << line;
        const Srgb expected = EncodeSrgb(LinearSrgb({t.X / 100.0, t.Y / 100.0, t.Z / 100.0}));
        const Srgb& c = CriSampleColours()[static_cast<std::size_t>(samples++)];
        SCOPED_TRACE(name);
        ExpectColour(c, expected.r, expected.g, expected.b, 4e-3);
    }
    EXPECT_EQ(samples, kCriSampleCount);
}

// Each hue bin holds samples of its hue: reds in the first, yellows in the fifth, greens in the
// eighth, blues in the twelfth, purples in the fifteenth (TM-30's hue angles run from red
// through yellow, green and blue).
TEST(DisplayColours, TheHueBinsHaveTheirHues) {
    const auto& bins = Tm30BinColours();
    struct Bin {
        int number;
        double lowHue, highHue;
    };
    for (const Bin bin : {Bin{1, -20, 20}, Bin{5, 40, 75}, Bin{8, 90, 170}, Bin{12, 190, 240}, Bin{15, 260, 340}}) {
        double hue = Hue(bins[static_cast<std::size_t>(bin.number - 1)]);
        if (hue > 340.0) hue -= 360.0;
        EXPECT_GE(hue, bin.lowHue) << bin.number;
        EXPECT_LE(hue, bin.highHue) << bin.number;
    }
}

}  // namespace
}  // namespace quavix
