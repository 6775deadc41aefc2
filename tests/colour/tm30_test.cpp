// TM-30's hue bins, gamut and chroma shift from sample colours whose answers follow from
// geometry, and the mixed reference between 4000 and 5000 K.
#include "colour/cie_daylight.h"
#include "colour/planck.h"
#include "colour/tm30.h"
#include "colour/tristimulus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quavix {
namespace {

using Colours = std::array<UcsColour, kTm30SampleCount>;

// Reference colours on a circle of chroma 30, hues spread so that every bin holds six or seven.
Colours ReferenceCircle() {
    Colours c;
    for (int i = 0; i < kTm30SampleCount; ++i) {
        const double hue = (i + 0.5) * 2 * std::numbers::pi / kTm30SampleCount;
        c[static_cast<std::size_t>(i)] = {50.0, 30.0 * std::cos(hue), 30.0 * std::sin(hue)};
    }
    return c;
}

double Fidelity(double difference) { return 10 * std::log(std::exp((100 - 6.73 * difference) / 10) + 1); }

// Every test colour 10 % more saturated: each differs by 3 (a tenth of the chroma), every bin's
// chroma shift is +10 %, and the gamut polygon grows by 1.1² in area.
TEST(Tm30FromColours, ChromaScaledByTenPercent) {
    const Colours reference = ReferenceCircle();
    Colours test = reference;
    for (UcsColour& c : test) {
        c.a *= 1.1;
        c.b *= 1.1;
    }
    const Tm30Figures f = Tm30FromColours(test, reference);
    EXPECT_NEAR(f.rf, Fidelity(3.0), 1e-9);
    EXPECT_NEAR(f.rg, 121.0, 1e-9);
    for (int j = 0; j < kTm30HueBinCount; ++j) {
        EXPECT_NEAR(f.rcsh[static_cast<std::size_t>(j)], 10.0, 1e-9) << j;
        EXPECT_NEAR(f.rfh[static_cast<std::size_t>(j)], Fidelity(3.0), 1e-9) << j;
    }
}

// Every test colour turned by 10° of hue: no gain or loss of gamut, every bin's chroma shift is
// cos 10° - 1, and each sample differs by the chord 2 · 30 · sin 5°.
TEST(Tm30FromColours, HueTurnedByTenDegrees) {
    const Colours reference = ReferenceCircle();
    Colours test = reference;
    const double turn = 10.0 * std::numbers::pi / 180.0;
    for (UcsColour& c : test) c = {c.j, c.a * std::cos(turn) - c.b * std::sin(turn), c.a * std::sin(turn) + c.b * std::cos(turn)};
    const Tm30Figures f = Tm30FromColours(test, reference);
    const double chord = 2 * 30 * std::sin(turn / 2);
    EXPECT_NEAR(f.rf, Fidelity(chord), 1e-9);
    EXPECT_NEAR(f.rg, 100.0, 1e-9);
    for (int j = 0; j < kTm30HueBinCount; ++j)
        EXPECT_NEAR(f.rcsh[static_cast<std::size_t>(j)], 100 * (std::cos(turn) - 1), 1e-9) << j;
}

// Each bin's mean a′b′, under the reference and under a test source that turns every hue by
// 10°, from the samples that fall in the bin counted directly: the turned means are the
// reference means turned.
TEST(Tm30FromColours, BinMeansAreTheMeansOfTheirSamples) {
    const Colours reference = ReferenceCircle();
    const double turn = 10.0 * std::numbers::pi / 180.0;
    Colours test = reference;
    for (UcsColour& c : test) c = {c.j, c.a * std::cos(turn) - c.b * std::sin(turn), c.a * std::sin(turn) + c.b * std::cos(turn)};
    const Tm30Figures f = Tm30FromColours(test, reference);
    for (int j = 0; j < kTm30HueBinCount; ++j) {
        double a = 0.0, b = 0.0;
        int count = 0;
        for (int i = 0; i < kTm30SampleCount; ++i) {
            if ((i + 0.5) * kTm30HueBinCount / kTm30SampleCount < j || (i + 0.5) * kTm30HueBinCount / kTm30SampleCount >= j + 1)
                continue;
            a += reference[static_cast<std::size_t>(i)].a;
            b += reference[static_cast<std::size_t>(i)].b;
            ++count;
        }
        ASSERT_GE(count, 6) << j;
        a /= count;
        b /= count;
        const auto k = static_cast<std::size_t>(j);
        EXPECT_NEAR(f.referenceMean[k].a, a, 1e-9) << j;
        EXPECT_NEAR(f.referenceMean[k].b, b, 1e-9) << j;
        EXPECT_NEAR(f.testMean[k].a, a * std::cos(turn) - b * std::sin(turn), 1e-9) << j;
        EXPECT_NEAR(f.testMean[k].b, a * std::sin(turn) + b * std::cos(turn), 1e-9) << j;
    }
}

// Only lightness changes: hue and chroma figures stay, fidelity drops; a bin's fidelity follows
// its own samples, here the first bin's alone.
TEST(Tm30FromColours, BinFidelityFollowsItsOwnSamples) {
    const Colours reference = ReferenceCircle();
    Colours test = reference;
    for (std::size_t i = 0; i < test.size(); ++i) {
        const double hue = std::atan2(reference[i].b, reference[i].a);
        if (hue >= 0 && hue < 2 * std::numbers::pi / kTm30HueBinCount) test[i].j += 4.0;
    }
    const Tm30Figures f = Tm30FromColours(test, reference);
    EXPECT_NEAR(f.rfh[0], Fidelity(4.0), 1e-9);
    for (int j = 1; j < kTm30HueBinCount; ++j) EXPECT_NEAR(f.rfh[static_cast<std::size_t>(j)], Fidelity(0.0), 1e-9) << j;
    EXPECT_NEAR(f.rg, 100.0, 1e-9);
    EXPECT_NEAR(f.rcsh[0], 0.0, 1e-9);
}

// Planckian below 4000 K, daylight from 5000 K, and between them a mix whose chromaticity lies
// between the two's: at 4500 K half of each, scaled to the same Y10.
TEST(Tm30Reference, MixesPlanckianAndDaylightBetween4000And5000K) {
    GridSpectrum reference, room, planck, daylight;
    Tm30Reference(3500, reference, room);
    PlanckianSpectrum(3500, planck);
    EXPECT_EQ(reference, planck);
    Tm30Reference(5500, reference, room);
    DaylightSpectrum(5500, daylight);
    EXPECT_EQ(reference, daylight);

    Tm30Reference(4500, reference, room);
    PlanckianSpectrum(4500, planck);
    DaylightSpectrum(4500, daylight);
    const Observer& o = Cie1964Grid();
    const Tristimulus p = RelativeTristimulus(planck, o, 380, 780);
    const Tristimulus d = RelativeTristimulus(daylight, o, 380, 780);
    const Tristimulus mixed = RelativeTristimulus(reference, o, 380, 780);
    EXPECT_NEAR(mixed.X, 0.5 * (p.X + d.X), 1e-9);
    EXPECT_NEAR(mixed.Z, 0.5 * (p.Z + d.Z), 1e-9);
}

}  // namespace
}  // namespace quavix
