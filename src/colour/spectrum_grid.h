/// @brief The wavelength grid of every colour computation (360-830 nm at 1 nm) and the step onto it.
#pragma once

#include "colorimetry/spectral_result.h"
#include "colour/spectral_tables.h"

#include <array>
#include <string_view>

namespace quavix {

inline constexpr int kGridStartNm = 360;
inline constexpr int kGridEndNm = 830;
inline constexpr int kGridCount = kGridEndNm - kGridStartNm + 1;

/// A spectrum or weighting function at 360, 361, …, 830 nm.
using GridSpectrum = std::array<double, kGridCount>;

inline constexpr int GridIndex(int nm) { return nm - kGridStartNm; }

// What a spectrum must cover, and its coarsest step, to give colour figures.
inline constexpr double kCoverStartNm = 380.0;
inline constexpr double kCoverEndNm = 780.0;
inline constexpr double kMaxStepNm = 5.0;

/// Why the block cannot give colour figures, or empty when it can: it must sample 380-780 nm at
/// a step of at most 5 nm, and every value it stands for must be a finite number.
std::string_view SpectrumProblem(const SpectrumBlock& spectrum);

/// The value the block stands for (sample times scale) at `nm`: linear between its samples, 0
/// outside them.
double SpectrumValueAt(const SpectrumBlock& spectrum, double nm);

/// The block on the grid, by SpectrumValueAt.
void ResampleToGrid(const SpectrumBlock& spectrum, GridSpectrum& grid);

/// A column of a published table on the grid, linear between its rows and 0 outside them.
void TableToGrid(const SpectralTable& table, int column, GridSpectrum& grid);

}  // namespace quavix
