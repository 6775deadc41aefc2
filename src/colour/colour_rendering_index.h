/// @brief The CIE 13.3-1995 colour rendering index: R1…R14 and Ra.
#pragma once

#include "colour/spectrum_grid.h"

#include <array>
#include <memory>

namespace quavix {

inline constexpr int kCriSampleCount = 14;
/// Below this temperature the reference is a Planckian radiator, at and above it CIE daylight.
inline constexpr double kCriDaylightKelvin = 5000.0;
/// Beyond this distance from the Planckian locus (|Duv|) the index is not meaningful.
inline constexpr double kCriMaxDuv = 5.4e-3;

struct CriFigures {
    double ra = 0.0;                           ///< mean of R1…R8
    std::array<double, kCriSampleCount> r{};  ///< R1…R14
    bool valid = true;                         ///< false: |Duv| above 5.4e-3, not meaningful
};

/// CIE 13.3's reference illuminant for a test source of `kelvin`.
void CriReference(double kelvin, GridSpectrum& reference);

/// The test colour samples on the grid, and the index from a test spectrum and its reference:
/// both lit samples in the CIE 1931 2° observer, von Kries adaptation in the CIE 1960 UCS, colour
/// differences in U*V*W*.
class ColourRenderingIndex {
public:
    /// `valid` is left true: whether the index is meaningful is the caller's to judge from Duv.
    CriFigures Compute(const GridSpectrum& test, const GridSpectrum& reference) const;

private:
    friend std::unique_ptr<ColourRenderingIndex> CreateColourRenderingIndex();
    ColourRenderingIndex() = default;

    std::array<GridSpectrum, kCriSampleCount> samples_{};
};

std::unique_ptr<ColourRenderingIndex> CreateColourRenderingIndex();

}  // namespace quavix
