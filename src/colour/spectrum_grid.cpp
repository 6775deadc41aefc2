/// @brief The wavelength grid of every colour computation (360-830 nm at 1 nm) and the step onto it.
#include "colour/spectrum_grid.h"

#include <algorithm>
#include <cmath>

namespace quavix {

namespace {

// The block's wavelengths are single floats: a whole-nanometre end such as 780 may come out a
// few millionths short, which must not lose the sample there.
constexpr double kWavelengthSlackNm = 1e-3;

double StepNm(const SpectrumBlock& s) {
    return (static_cast<double>(s.endNm) - s.startNm) / (s.count - 1);
}

}  // namespace

std::string_view SpectrumProblem(const SpectrumBlock& s) {
    if (s.count < 2 || s.count > SpectrumBlock::kCapacity) return "the spectrum has fewer than two wavelengths";
    if (!(s.endNm > s.startNm)) return "its wavelengths do not rise";
    if (StepNm(s) > kMaxStepNm + kWavelengthSlackNm) return "its step is more than 5 nm";
    if (s.startNm > kCoverStartNm + kWavelengthSlackNm) return "it does not reach down to 380 nm";
    if (s.endNm < kCoverEndNm - kWavelengthSlackNm) return "it does not reach up to 780 nm";
    for (int i = 0; i < s.count; ++i)
        if (!std::isfinite(static_cast<double>(s.samples[static_cast<std::size_t>(i)]) * s.scale))
            return "it holds a value that is not a finite number";
    return {};
}

double SpectrumValueAt(const SpectrumBlock& s, double nm) {
    if (s.count < 2 || s.count > SpectrumBlock::kCapacity) return 0.0;
    const double start = s.startNm;
    const double end = s.endNm;
    if (!std::isfinite(start) || !std::isfinite(end) || !(end > start)) return 0.0;
    if (!(nm >= start - kWavelengthSlackNm && nm <= end + kWavelengthSlackNm)) return 0.0;
    const double position = std::clamp((nm - start) / StepNm(s), 0.0, static_cast<double>(s.count - 1));
    const int i = std::min(static_cast<int>(position), s.count - 2);
    const double t = position - i;
    const double a = s.samples[static_cast<std::size_t>(i)];
    const double b = s.samples[static_cast<std::size_t>(i) + 1];
    return (a + t * (b - a)) * s.scale;
}

void ResampleToGrid(const SpectrumBlock& spectrum, GridSpectrum& grid) {
    for (int i = 0; i < kGridCount; ++i) grid[static_cast<std::size_t>(i)] = SpectrumValueAt(spectrum, kGridStartNm + i);
}

void TableToGrid(const SpectralTable& table, int column, GridSpectrum& grid) {
    for (int i = 0; i < kGridCount; ++i) grid[static_cast<std::size_t>(i)] = table.At(kGridStartNm + i, column);
}

}  // namespace quavix
