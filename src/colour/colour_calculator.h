/// @brief The colour figures of a light from its spectrum, with every buffer made at creation.
#pragma once

#include "colorimetry/spectral_result.h"
#include "colour/cct_ohno.h"
#include "colour/colour_figures.h"

#include <memory>

namespace quavix {

/// Below this Y (lux, or cd/m² for a luminance meter) a meter reading's colour is uncertain.
inline constexpr double kWeakLightY = 1.0;
/// Beyond this distance from the Planckian locus a light has no correlated colour temperature.
inline constexpr double kMaxCctDuv = 0.05;
inline constexpr double kMinCctKelvin = 1000.0;
inline constexpr double kMaxCctKelvin = 25000.0;

/// Turns a spectrum into ColourFigures: the spectrum linear onto 1-nm steps (0 outside its data),
/// chromaticity from its tristimulus values, CCT and Duv by Ohno's method, then the CIE 13.3 index
/// and TM-30 against references at that CCT. A computation allocates nothing.
class ColourCalculator {
public:
    /// A meter reading on which ComputeSpectralResult has run: its spectrum is absolute and its X,
    /// Y, Z are the calibrated values of the illuminance, which the figures keep.
    void ComputeReading(const SpectralResult& reading, ColourFigures& figures);

    /// A spectrum of any scale (a file's): X, Y, Z from the CIE 1931 2° observer over 360-830 nm,
    /// scaled to Y = 100.
    void ComputeSpectrum(const SpectrumBlock& spectrum, ColourFigures& figures);

private:
    friend std::unique_ptr<ColourCalculator> CreateColourCalculator();
    ColourCalculator() = default;

    // Everything after X, Y, Z; the test spectrum is on the grid.
    void ComputeFromTristimulus(ColourFigures& figures);

    std::unique_ptr<OhnoCct> cct_;
    std::unique_ptr<ColourRenderingIndex> cri_;
    std::unique_ptr<Tm30> tm30_;
    GridSpectrum test_{};
    GridSpectrum reference_{};
    GridSpectrum daylight_{};
};

std::unique_ptr<ColourCalculator> CreateColourCalculator();

}  // namespace quavix
