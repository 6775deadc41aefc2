/*
 * Checks ComputeSpectralResult against sums over the y column of the published observer CSV, using
 * flat test spectra at one sample per nanometre. It also covers the defaults of a new result, how
 * scale, gains and the correction matrix act on the figures, and how SpectrumBlock::ValueAt maps a
 * wavelength to a sample.
 */
#include "colorimetry/spectral_result.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace quavix {
namespace {

// The published observer, read from the CSV the program is built from: nm -> (x, y, z).
struct Cmf {
    double x, y, z;
};
// Parsed once into a function-local static. The header row is skipped and each later row is split
// as nm,x,y,z. A malformed field makes stoi or stod throw. A missing file leaves the table empty,
// so the size test fails.
const std::map<int, Cmf>& PublishedObserver() {
    static const std::map<int, Cmf> table = [] {
        std::map<int, Cmf> t;
        std::ifstream in(QUAVIX_CIE_CSV);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream row(line);
            std::string nm, x, y, z;
            std::getline(row, nm, ',');
            std::getline(row, x, ',');
            std::getline(row, y, ',');
            std::getline(row, z, ',');
            t[std::stoi(nm)] = {std::stod(x), std::stod(y), std::stod(z)};
        }
        return t;
    }();
    return table;
}

// One sample per whole nanometre, so 380-780 gives 401 samples, and 780 nm sits at index 400.
std::unique_ptr<SpectralResult> Spectrum(int startNm, int endNm, float level) {
    auto r = CreateSpectralResult();
    r->spectrum.count = endNm - startNm + 1;
    r->spectrum.startNm = static_cast<float>(startNm);
    r->spectrum.endNm = static_cast<float>(endNm);
    r->spectrum.scale = 1.0f;
    for (int i = 0; i < r->spectrum.count; ++i) r->spectrum.samples[i] = level;
    return r;
}

// Expected illuminance of a flat spectrum: 0.683 × level × the sum of y over 380-780 nm inclusive.
double FlatIlluminance(double level) {
    double sum = 0.0;
    for (int nm = 380; nm <= 780; ++nm) sum += PublishedObserver().at(nm).y;
    return 0.683 * level * sum;
}

TEST(SpectralResult, CreatedEmptyWithUnitCalibration) {
    auto r = CreateSpectralResult();
    EXPECT_EQ(r->spectrum.count, 0);
    EXPECT_EQ(r->gainL, 1.0f);
    EXPECT_EQ(r->gainY, 1.0f);
    EXPECT_EQ(r->correctionMatrix, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(r->illuminance, 0.0f);
}

TEST(SpectralResult, PublishedTableHasEveryNanometre) {
    ASSERT_EQ(PublishedObserver().size(), 471u);
    EXPECT_EQ(PublishedObserver().begin()->first, 360);
    EXPECT_EQ(PublishedObserver().rbegin()->first, 830);
}

TEST(SpectralResult, FlatSpectrumGivesScaledSumOfYBar) {
    auto r = Spectrum(380, 780, 1.0f);
    ComputeSpectralResult(*r);
    // Relative tolerance of 1e-5, since the program sums in its own precision.
    EXPECT_NEAR(r->illuminance, FlatIlluminance(1.0), 1e-5 * FlatIlluminance(1.0));
    EXPECT_EQ(r->illuminance, r->y);

    // Light beyond 780 nm adds nothing.
    auto wide = Spectrum(380, 1000, 1.0f);
    ComputeSpectralResult(*wide);
    EXPECT_EQ(wide->illuminance, r->illuminance);
}

TEST(SpectralResult, ScaleAndSpectralGainMultiplyTheSpectrum) {
    auto r = Spectrum(380, 780, 1.0f);
    r->spectrum.scale = 3.0f;
    r->gainL = 0.5f;
    ComputeSpectralResult(*r);
    EXPECT_NEAR(r->illuminance, FlatIlluminance(1.5), 1e-5 * FlatIlluminance(1.5));
    // Computing folds scale and gainL into the samples: 1 × 3 × 0.5 = 1.5, and scale goes back to
    // 1.
    EXPECT_EQ(r->spectrum.scale, 1.0f);
    EXPECT_EQ(r->spectrum.samples[0], 1.5f);
}

// The last sample of a block is never read (its wavelength reads the sample before it).
TEST(SpectralResult, LastSampleQuirk) {
    auto at780 = Spectrum(380, 780, 0.0f);
    at780->spectrum.samples[400] = 5.0f;
    ComputeSpectralResult(*at780);
    EXPECT_EQ(at780->illuminance, 0.0f);

    auto at779 = Spectrum(380, 780, 0.0f);
    at779->spectrum.samples[399] = 5.0f;
    ComputeSpectralResult(*at779);
    // The sample at 779 nm is read for both 779 and 780 nm, so both y values count.
    const double expected = 0.683 * 5.0 * (PublishedObserver().at(779).y + PublishedObserver().at(780).y);
    EXPECT_NEAR(at779->illuminance, expected, 1e-5 * expected);
}

TEST(SpectralResult, TristimulusGainsAndCorrectionMatrix) {
    auto base = Spectrum(380, 780, 1.0f);
    ComputeSpectralResult(*base);

    auto yGain = Spectrum(380, 780, 1.0f);
    yGain->gainY = 2.0f;
    ComputeSpectralResult(*yGain);
    EXPECT_FLOAT_EQ(yGain->illuminance, 2.0f * base->illuminance);

    auto xGain = Spectrum(380, 780, 1.0f);
    xGain->gainX = 3.0f;
    ComputeSpectralResult(*xGain);
    // gainX scales only X, so the illuminance (Y) stays the same.
    EXPECT_EQ(xGain->illuminance, base->illuminance);
    EXPECT_FLOAT_EQ(xGain->x, 3.0f * base->x);

    auto mixed = Spectrum(380, 780, 1.0f);
    mixed->gainX = 3.0f;
    // The second row (0.5, 1, 0) makes Y' = 0.5·X + Y, with X already tripled by gainX.
    mixed->correctionMatrix = {1, 0, 0, 0.5, 1, 0, 0, 0, 1};
    ComputeSpectralResult(*mixed);
    EXPECT_FLOAT_EQ(mixed->illuminance, base->illuminance + 0.5f * 3.0f * base->x);
}

TEST(SpectralResult, NoLightGivesZero) {
    auto dark = Spectrum(380, 780, 0.0f);
    ComputeSpectralResult(*dark);
    EXPECT_EQ(dark->illuminance, 0.0f);
    auto empty = CreateSpectralResult();
    // A count of 0 sums nothing and gives 0.
    ComputeSpectralResult(*empty);
    EXPECT_EQ(empty->illuminance, 0.0f);
}

TEST(SpectrumBlock, ValueAtWavelength) {
    SpectrumBlock b;
    b.count = 4;
    b.startNm = 500;
    b.endNm = 503;
    b.scale = 1;
    b.samples = {};
    b.samples[0] = 1;
    b.samples[1] = 2;
    b.samples[2] = 3;
    b.samples[3] = 4;
    EXPECT_EQ(b.ValueAt(499.9f), 0.0f);
    EXPECT_EQ(b.ValueAt(500.0f), 1.0f);
    // 501.7 falls to index 1, with no rounding or interpolation. The end wavelength 503 reads
    // index 2, the sample before it, and any wavelength outside the range gives 0.
    EXPECT_EQ(b.ValueAt(501.7f), 2.0f);
    EXPECT_EQ(b.ValueAt(503.0f), 3.0f);
    EXPECT_EQ(b.ValueAt(503.1f), 0.0f);
    b.count = 5000;  // a count beyond the block's room reads no further than the room
    b.endNm = 5499;
    EXPECT_EQ(b.ValueAt(5499.0f), b.samples[SpectrumBlock::kCapacity - 2]);
}

}  // namespace
}  // namespace quavix
