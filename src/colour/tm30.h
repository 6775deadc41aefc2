/// @brief ANSI/IES TM-30-20 colour rendition: fidelity Rf (equal to CIE 224:2017's), gamut Rg,
/// and the fidelity and chroma shift of the 16 hue bins.
#pragma once

#include "colour/cam02_ucs.h"
#include "colour/spectrum_grid.h"

#include <array>
#include <memory>
#include <span>

namespace quavix {

inline constexpr int kTm30SampleCount = 99;
inline constexpr int kTm30HueBinCount = 16;
/// The reference is Planckian up to this temperature, CIE daylight from the next, mixed between.
inline constexpr double kTm30PlanckianKelvin = 4000.0;
inline constexpr double kTm30DaylightKelvin = 5000.0;
/// TM-30 and CIE 224 work over 380-780 nm, where the colour evaluation samples are defined.
inline constexpr int kTm30FirstNm = 380;
inline constexpr int kTm30LastNm = 780;

/// A point in the a′b′ plane of CAM02-UCS.
struct UcsPoint {
    double a = 0.0;
    double b = 0.0;
};

struct Tm30Figures {
    double rf = 0.0;                                ///< fidelity index
    double rg = 0.0;                                ///< gamut index
    std::array<double, kTm30HueBinCount> rfh{};   ///< fidelity of each hue bin
    std::array<double, kTm30HueBinCount> rcsh{};  ///< chroma shift of each hue bin, percent
    /// The mean a′b′ of each bin's samples under the test source and under its reference: the
    /// corners of the gamut polygons and of the colour vector graphic.
    std::array<UcsPoint, kTm30HueBinCount> testMean{};
    std::array<UcsPoint, kTm30HueBinCount> referenceMean{};
};

/// The reference for a test source of `kelvin`; `daylight` is working room for the mixed range.
/// Between 4000 and 5000 K the Planckian radiator and CIE daylight, each scaled to the same Y10,
/// are mixed in proportion to the temperature's distance from the two ends.
void Tm30Reference(double kelvin, GridSpectrum& reference, GridSpectrum& daylight);

/// The figures from the samples' colours under the test source and under its reference: Rf from
/// the mean colour difference, the samples put in hue bins by their hue under the reference, Rf,h
/// from each bin's mean difference, Rcs,h the radial shift of the bin's mean a′b′ over the
/// reference's chroma there, Rg the ratio of the areas of the two polygons of bin means. A bin
/// without samples gives NaN.
Tm30Figures Tm30FromColours(std::span<const UcsColour, kTm30SampleCount> underTest,
                            std::span<const UcsColour, kTm30SampleCount> underReference);

/// The 99 colour evaluation samples on the grid and the working room of one computation: the
/// samples lit by the test source and its reference in the CIE 1964 10° observer, through
/// CIECAM02 into CAM02-UCS, then Tm30FromColours.
class Tm30 {
public:
    Tm30Figures Compute(const GridSpectrum& test, const GridSpectrum& reference);

private:
    friend std::unique_ptr<Tm30> CreateTm30();
    Tm30() = default;

    std::array<GridSpectrum, kTm30SampleCount> samples_{};
    std::array<UcsColour, kTm30SampleCount> underTest_{};
    std::array<UcsColour, kTm30SampleCount> underReference_{};
};

std::unique_ptr<Tm30> CreateTm30();

}  // namespace quavix
