// The colour figures of the CIE illuminants colord-data ships, against what Argyll CMS's
// `specplot -s` prints for the same files (tests/data/argyll_cie_illuminant_figures.txt,
// written by scripts/make-colour-references).
#include "cgats_spectrum.h"
#include "colour/colour_calculator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quavix {
namespace {

struct ArgyllFigures {
    std::string file;
    double x, y, cct, ra, r9;
};

std::vector<ArgyllFigures> ArgyllTable() {
    std::vector<ArgyllFigures> rows;
    std::ifstream in(QUAVIX_TEST_DATA "/argyll_cie_illuminant_figures.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ArgyllFigures f;
        fields >> f.file >> f.x >> f.y >> f.cct >> f.ra >> f.r9;
        rows.push_back(f);
    }
    return rows;
}

// argyll integrates the 5-nm files in its own way: its x, y differ from those of the linear 1-nm
// step by up to 4.2e-5 (D93), which moves the CCT by up to 3.3 K at 9300 K (0.035 %). Its Ra
// uses test colour samples rounded to 2 decimals (up to about 0.3 apart, F12 0.27 here) and is
// printed to 0.1; R9, a single sample, is up to 0.26 apart (C).
constexpr double kChromaticity = 1e-4;
constexpr double kCctShare = 5e-4;
constexpr double kRa = 0.35;
constexpr double kR9 = 0.5;

TEST(ArgyllReference, CieIlluminantsOfColord) {
    const auto table = ArgyllTable();
    ASSERT_EQ(table.size(), 19u);
    const auto calculator = CreateColourCalculator();
    for (const ArgyllFigures& expected : table) {
        SCOPED_TRACE(expected.file);
        const auto spectrum = testing::ReadCgatsSpectrum(QUAVIX_COLORD_ILLUMINANTS "/" + expected.file);
        ASSERT_TRUE(spectrum) << "colord-data is installed by scripts/install-deps.sh";
        ColourFigures f;
        calculator->ComputeSpectrum(*spectrum, f);
        if (expected.file == "CIE-B.sp") {
            // Tabulated from 340 to 770 nm only: argyll goes on, the program does not.
            EXPECT_TRUE(f.Has(ColourWarning::SpectrumNotUsable));
            EXPECT_FALSE(f.x);
            continue;
        }
        ASSERT_TRUE(f.cct && f.cri);
        EXPECT_NEAR(*f.x, expected.x, kChromaticity);
        EXPECT_NEAR(*f.y, expected.y, kChromaticity);
        EXPECT_NEAR(*f.cct, expected.cct, kCctShare * expected.cct);
        EXPECT_NEAR(f.cri->ra, expected.ra, kRa);
        EXPECT_NEAR(f.cri->r[8], expected.r9, kR9);
    }
}

}  // namespace
}  // namespace quavix
