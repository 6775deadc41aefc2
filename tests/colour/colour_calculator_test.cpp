// The colour figures against closed forms (a Planckian radiator, CIE illuminant A) and published
// values (D65, F2 in TM-30, FL1 and FL2 in CIE 224), with the warnings of lights the figures do
// not fit.
#include "cgats_spectrum.h"
#include "colour/colour_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quavix {
namespace {

// A block from `startNm` to `endNm` every `stepNm` of the spectrum `s`.
SpectrumBlock Block(double startNm, double endNm, double stepNm, const std::function<double(double)>& s) {
    SpectrumBlock b;
    b.count = static_cast<int>(std::lround((endNm - startNm) / stepNm)) + 1;
    b.startNm = static_cast<float>(startNm);
    b.endNm = static_cast<float>(endNm);
    b.scale = 1.0f;
    for (int i = 0; i < b.count; ++i) b.samples[static_cast<std::size_t>(i)] = static_cast<float>(s(startNm + i * stepNm));
    return b;
}

// Planck's law with its own c2 (relative: the first constant does not matter).
double Planck(double kelvin, double nm, double c2 = 1.4388e-2) {
    const double m = nm * 1e-9;
    return 1e-30 / (std::pow(m, 5) * std::expm1(c2 / (m * kelvin)));
}

SpectrumBlock Colord(const std::string& name) {
    return *testing::ReadCgatsSpectrum(QUAVIX_COLORD_ILLUMINANTS "/" + name);
}

class ColourCalculatorTest : public ::testing::Test {
protected:
    ColourFigures Figures(const SpectrumBlock& spectrum) {
        ColourFigures f;
        calculator->ComputeSpectrum(spectrum, f);
        return f;
    }

    std::unique_ptr<ColourCalculator> calculator = CreateColourCalculator();
};

// The CCT of a Planckian radiator is its temperature and its Duv 0. The block holds floats
// (7 digits): that moves u, v by about 1e-8, a few hundredths of a kelvin at 25000 K.
TEST_F(ColourCalculatorTest, APlanckianRadiatorHasItsOwnTemperature) {
    for (double kelvin : {1000.0, 1500.0, 2700.0, 4000.0, 5500.0, 6500.0, 10000.0, 18000.0, 25000.0}) {
        const ColourFigures f = Figures(Block(360, 830, 1, [&](double nm) { return Planck(kelvin, nm); }));
        ASSERT_TRUE(f.cct) << kelvin;
        EXPECT_NEAR(*f.cct, kelvin, 2e-6 * kelvin) << kelvin;
        EXPECT_NEAR(*f.duv, 0.0, 1e-7) << kelvin;
        EXPECT_EQ(f.warnings, 0u) << kelvin;
    }
}

// A 3000 K radiator is its own reference: every index is 100, every chroma shift 0.
TEST_F(ColourCalculatorTest, APlanckianRadiatorRendersColoursAsItsReference) {
    const ColourFigures f = Figures(Block(360, 830, 1, [](double nm) { return Planck(3000, nm); }));
    ASSERT_TRUE(f.cri && f.tm30);
    EXPECT_TRUE(f.cri->valid);
    EXPECT_NEAR(f.cri->ra, 100.0, 1e-3);
    for (double r : f.cri->r) EXPECT_NEAR(r, 100.0, 1e-3);
    EXPECT_NEAR(f.tm30->rf, 100.0, 1e-3);
    EXPECT_NEAR(f.tm30->rg, 100.0, 1e-3);
    for (int j = 0; j < kTm30HueBinCount; ++j) {
        EXPECT_NEAR(f.tm30->rfh[static_cast<std::size_t>(j)], 100.0, 1e-3) << j;
        EXPECT_NEAR(f.tm30->rcsh[static_cast<std::size_t>(j)], 0.0, 1e-3) << j;
    }
}

// CIE illuminant A is a Planckian radiator at 2848 K with the old c2 = 1.435e-2 m·K: at this
// program's c2 that is 2848 × 1.4388 / 1.435 = 2855.54 K, and its Ra is 100.
TEST_F(ColourCalculatorTest, IlluminantAFromItsDefiningFormula) {
    const ColourFigures f = Figures(Block(300, 830, 1, [](double nm) { return Planck(2848, nm, 1.435e-2); }));
    ASSERT_TRUE(f.cct && f.cri);
    EXPECT_NEAR(*f.cct, 2848 * 1.4388 / 1.435, 0.01);
    EXPECT_NEAR(*f.duv, 0.0, 1e-7);
    EXPECT_NEAR(f.cri->ra, 100.0, 1e-3);
}

// CIE 15's D65 has x = 0.31272, y = 0.32903 (2°, from the 5-nm table); the step to 1 nm moves
// them by less than 1e-5.
TEST_F(ColourCalculatorTest, D65HasItsPublishedChromaticity) {
    const ColourFigures f = Figures(Colord("CIE-D65.sp"));
    EXPECT_NEAR(*f.x, 0.31272, 2e-5);
    EXPECT_NEAR(*f.y, 0.32903, 2e-5);
    EXPECT_EQ(f.Y, 100.0);
}

// TM-30's published figures of F2: Rf 70, Rg 86 (whole numbers), CCT 4225 K, Duv 0.0019.
TEST_F(ColourCalculatorTest, F2HasItsPublishedTm30Figures) {
    const ColourFigures f = Figures(Colord("CIE-F2.sp"));
    ASSERT_TRUE(f.tm30);
    EXPECT_NEAR(f.tm30->rf, 70.0, 0.5);
    EXPECT_NEAR(f.tm30->rg, 86.0, 0.5);
    EXPECT_NEAR(*f.cct, 4225.0, 0.5);
    EXPECT_NEAR(*f.duv, 0.0019, 0.00005);
}

// CIE 224:2017 gives Rf 80.6 for FL1 and 70.1 for FL2, to a tenth, computed on the 5-nm tables.
// This program first steps the 5-nm data linearly to 1 nm, which moves Rf by up to 0.1 (80.68
// and 70.21 here; summed at 5 nm instead they are 80.64 and 70.12).
TEST_F(ColourCalculatorTest, FluorescentLampsHaveTheirCie224Fidelity) {
    EXPECT_NEAR(Figures(Colord("CIE-F1.sp")).tm30->rf, 80.6, 0.15);
    EXPECT_NEAR(Figures(Colord("CIE-F2.sp")).tm30->rf, 70.1, 0.15);
}

TEST_F(ColourCalculatorTest, CriIsFlaggedBeyondDuvOf0Point0054) {
    struct Case {
        const char* file;
        bool valid;
    };
    // Duv: F11 0.0002, F1 0.0072, F5 0.0108, F6 0.0061, F8 0.0032.
    for (const Case c : {Case{"CIE-F11.sp", true}, {"CIE-F1.sp", false}, {"CIE-F5.sp", false}, {"CIE-F6.sp", false},
                         {"CIE-F8.sp", true}}) {
        const ColourFigures f = Figures(Colord(c.file));
        ASSERT_TRUE(f.cri && f.tm30) << c.file;
        EXPECT_EQ(f.cri->valid, c.valid) << c.file;
        EXPECT_EQ(f.Has(ColourWarning::CriNotMeaningful), !c.valid) << c.file;
        EXPECT_EQ(std::fabs(*f.duv) > 5.4e-3, !c.valid) << c.file;
    }
}

// Lights the figures do not fit: which figures stay and which warning says why.
TEST_F(ColourCalculatorTest, LightsWithoutSomeFigures) {
    const auto planck = [](double kelvin) { return [kelvin](double nm) { return Planck(kelvin, nm); }; };
    struct Case {
        const char* name;
        SpectrumBlock spectrum;
        ColourWarning warning;
        bool chromaticity;
    };
    SpectrumBlock notANumber = Block(380, 780, 5, planck(3000));
    notANumber.samples[7] = std::nanf("");
    const Case cases[] = {
        {"dark", Block(380, 780, 1, [](double) { return 0.0; }), ColourWarning::NoLight, false},
        {"negative", Block(380, 780, 1, [](double) { return -1.0; }), ColourWarning::NoLight, false},
        {"step 6 nm", Block(378, 786, 6, planck(3000)), ColourWarning::SpectrumNotUsable, false},
        {"from 400 nm", Block(400, 800, 1, planck(3000)), ColourWarning::SpectrumNotUsable, false},
        {"to 770 nm", Block(360, 770, 5, planck(3000)), ColourWarning::SpectrumNotUsable, false},
        {"not a number", notANumber, ColourWarning::SpectrumNotUsable, false},
        {"green line", Block(380, 780, 1, [](double nm) { return std::exp(-0.5 * std::pow((nm - 530) / 5, 2)); }),
         ColourWarning::FarFromLocus, true},
        {"800 K", Block(360, 830, 1, planck(800)), ColourWarning::CctOutOfRange, true},
        {"40000 K", Block(360, 830, 1, planck(40000)), ColourWarning::CctOutOfRange, true},
    };
    for (const Case& c : cases) {
        const ColourFigures f = Figures(c.spectrum);
        EXPECT_EQ(f.warnings, static_cast<std::uint32_t>(c.warning)) << c.name;
        EXPECT_EQ(f.x.has_value(), c.chromaticity) << c.name;
        EXPECT_EQ(f.vPrime.has_value(), c.chromaticity) << c.name;
        EXPECT_FALSE(f.cct || f.duv || f.cri || f.tm30) << c.name;
        EXPECT_FALSE(f.measured) << c.name;
    }
}

// A meter reading keeps the calibrated X, Y, Z of its illuminance: a correction matrix that
// scales X moves x as it says, while the spectrum alone decides CRI and TM-30.
TEST_F(ColourCalculatorTest, AMeterReadingKeepsItsCalibratedTristimulusValues) {
    const auto reading = [](double level, std::array<double, 9> matrix) {
        auto r = CreateSpectralResult();
        r->spectrum = Block(380, 780, 1, [&](double nm) { return level * Planck(4000, nm) / Planck(4000, 560); });
        r->correctionMatrix = matrix;
        ComputeSpectralResult(*r);
        return r;
    };
    const auto plain = reading(1.0, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    const auto corrected = reading(1.0, {1.02, 0, 0, 0, 1, 0, 0, 0, 1});
    ColourFigures a, b;
    calculator->ComputeReading(*plain, a);
    calculator->ComputeReading(*corrected, b);
    EXPECT_TRUE(a.measured);
    EXPECT_EQ(a.Y, plain->illuminance);
    EXPECT_EQ(a.X, plain->x);
    EXPECT_EQ(b.X, corrected->x);
    EXPECT_NEAR(b.X, 1.02 * a.X, 1e-4 * a.X);
    EXPECT_NEAR(*b.x, b.X / (b.X + b.Y + b.Z), 1e-12);
    EXPECT_GT(*b.x, *a.x);
    ASSERT_TRUE(a.cct && b.cct);
    EXPECT_NEAR(*a.cct, 4000.0, 1.0);  // 380-780 nm only, as the meter reads it
    EXPECT_EQ(a.warnings, 0u);

    const auto weak = reading(1e-3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    ColourFigures w;
    calculator->ComputeReading(*weak, w);
    EXPECT_LT(w.Y, kWeakLightY);
    EXPECT_EQ(w.warnings, static_cast<std::uint32_t>(ColourWarning::WeakLight));
    EXPECT_TRUE(w.cct && w.cri && w.tm30);

    const auto dark = reading(0.0, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    ColourFigures d;
    calculator->ComputeReading(*dark, d);
    EXPECT_EQ(d.warnings, static_cast<std::uint32_t>(ColourWarning::NoLight));
    EXPECT_TRUE(d.measured);
    EXPECT_FALSE(d.x);

    // Values at the top of the float range: the illuminance sums overflow.
    const auto blinding = reading(1e37, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    ColourFigures o;
    calculator->ComputeReading(*blinding, o);
    EXPECT_EQ(o.warnings, static_cast<std::uint32_t>(ColourWarning::SpectrumNotUsable));

    // A meter whose range starts at 400 nm: its illuminance stays, nothing else is given.
    auto narrow = CreateSpectralResult();
    narrow->spectrum = Block(400, 1000, 1, [](double nm) { return Planck(4000, nm) / Planck(4000, 560); });
    ComputeSpectralResult(*narrow);
    ColourFigures n;
    calculator->ComputeReading(*narrow, n);
    EXPECT_EQ(n.warnings, static_cast<std::uint32_t>(ColourWarning::SpectrumNotUsable));
    EXPECT_EQ(n.Y, narrow->illuminance);
    EXPECT_FALSE(n.x);
}

TEST(ColourWarnings, EachHasItsText) {
    ColourFigures f;
    f.Add(ColourWarning::CriNotMeaningful);
    f.Add(ColourWarning::WeakLight);
    const auto texts = ColourWarningTexts(f);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "the light is weak (Y below 1): the colour figures are uncertain");
    EXPECT_EQ(texts[1], "|Duv| is above 0.0054: the CRI is not meaningful");
}

}  // namespace
}  // namespace quavix
