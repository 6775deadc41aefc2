// The step of a spectrum onto the 1-nm grid, and which spectra can give colour figures.
#include "colour/spectrum_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quavix {
namespace {

SpectrumBlock Ramp(float startNm, float endNm, int count, float scale = 1.0f) {
    SpectrumBlock b;
    b.count = count;
    b.startNm = startNm;
    b.endNm = endNm;
    b.scale = scale;
    for (int i = 0; i < count; ++i) b.samples[static_cast<std::size_t>(i)] = static_cast<float>(i * i);
    return b;
}

// 5-nm samples i² from 380 nm: at 382 nm two fifths of the way from 0 to 1; the scale applies;
// the ends are the samples themselves and the grid is 0 outside them.
TEST(ResampleToGrid, LinearBetweenSamplesAndZeroOutside) {
    GridSpectrum grid;
    ResampleToGrid(Ramp(380, 780, 81, 2.0f), grid);
    EXPECT_EQ(grid[GridIndex(379)], 0.0);
    EXPECT_EQ(grid[GridIndex(380)], 0.0);
    EXPECT_NEAR(grid[GridIndex(382)], 2.0 * 0.4, 1e-12);
    EXPECT_NEAR(grid[GridIndex(393)], 2.0 * (4 + 0.6 * (9 - 4)), 1e-12);
    EXPECT_EQ(grid[GridIndex(780)], 2.0 * 80 * 80);
    EXPECT_EQ(grid[GridIndex(781)], 0.0);
}

// A step that is not a whole number of nanometres: 0.5 nm from 379.5 nm.
TEST(ResampleToGrid, FineStepsOffTheWholeNanometres) {
    SpectrumBlock b = Ramp(379.5f, 780.5f, 803);
    GridSpectrum grid;
    ResampleToGrid(b, grid);
    EXPECT_EQ(grid[GridIndex(380)], 1.0);           // sample 1
    EXPECT_EQ(grid[GridIndex(780)], 801.0 * 801.0);  // sample 801
    EXPECT_EQ(grid[GridIndex(360)], 0.0);
}

TEST(SpectrumProblem, WhatASpectrumMustBe) {
    struct Case {
        const char* name;
        SpectrumBlock block;
        std::string problem;
    };
    SpectrumBlock infinite = Ramp(380, 780, 81);
    infinite.samples[40] = INFINITY;
    const Case cases[] = {
        {"5 nm over 380-780", Ramp(380, 780, 81), ""},
        {"1 nm over 360-830", Ramp(360, 830, 471), ""},
        {"empty", SpectrumBlock{}, "the spectrum has fewer than two wavelengths"},
        {"falling", Ramp(780, 380, 81), "its wavelengths do not rise"},
        {"step 5.0125 nm", Ramp(380, 781, 81), "its step is more than 5 nm"},
        {"from 381 nm", Ramp(381, 781, 401), "it does not reach down to 380 nm"},
        {"to 779 nm", Ramp(379, 779, 401), "it does not reach up to 780 nm"},
        {"infinite sample", infinite, "it holds a value that is not a finite number"},
    };
    for (const Case& c : cases) EXPECT_EQ(SpectrumProblem(c.block), c.problem) << c.name;
}

}  // namespace
}  // namespace quavix
