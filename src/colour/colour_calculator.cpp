/// @brief The colour figures of a light from its spectrum, with every buffer made at creation.
#include "colour/colour_calculator.h"

#include <cmath>

namespace quavix {

// Builds the CCT table and the CRI and TM-30 calculators; calling both observer grids here means
// their first construction does not happen during a computation.
std::unique_ptr<ColourCalculator> CreateColourCalculator() {
    std::unique_ptr<ColourCalculator> calculator(new ColourCalculator());
    calculator->cct_ = CreateOhnoCct();
    calculator->cri_ = CreateColourRenderingIndex();
    calculator->tm30_ = CreateTm30();
    // The observers are built on first use: here, not in a computation.
    Cie1931Grid();
    Cie1964Grid();
    return calculator;
}

// The figures are reset first so nothing from an earlier reading remains; measured is set even
// when the checks below reject the reading.
void ColourCalculator::ComputeReading(const SpectralResult& reading, ColourFigures& figures) {
    figures = ColourFigures{};
    figures.measured = true;
    figures.X = reading.x;
    figures.Y = reading.y;
    figures.Z = reading.z;
    // Sums beyond the float range leave X, Y, Z infinite.
    if (!SpectrumProblem(reading.spectrum).empty() || !std::isfinite(figures.X + figures.Y + figures.Z)) {
        figures.Add(ColourWarning::SpectrumNotUsable);
        return;
    }
    ResampleToGrid(reading.spectrum, test_);
    // Writing the checks as !(x > 0) also rejects NaN sums.
    if (!(TristimulusSums(test_, Cie1931Grid()).Y > 0.0) || !(figures.Y > 0.0) ||
        !(figures.X + figures.Y + figures.Z > 0.0)) {
        figures.Add(ColourWarning::NoLight);
        return;
    }
    // Weak light only adds a warning, and the figures are still computed.
    if (figures.Y < kWeakLightY) figures.Add(ColourWarning::WeakLight);
    ComputeFromTristimulus(figures);
}

// Leaves measured at its reset value. Example: sums.Y = 250 gives a scale of 0.4, so Y becomes 100
// and X and Z shrink in proportion.
void ColourCalculator::ComputeSpectrum(const SpectrumBlock& spectrum, ColourFigures& figures) {
    figures = ColourFigures{};
    if (!SpectrumProblem(spectrum).empty()) {
        figures.Add(ColourWarning::SpectrumNotUsable);
        return;
    }
    ResampleToGrid(spectrum, test_);
    const Tristimulus sums = TristimulusSums(test_, Cie1931Grid());
    if (!(sums.Y > 0.0) || !(sums.X + sums.Y + sums.Z > 0.0)) {
        figures.Add(ColourWarning::NoLight);
        return;
    }
    const double scale = 100.0 / sums.Y;
    figures.X = sums.X * scale;
    figures.Y = 100.0;
    figures.Z = sums.Z * scale;
    ComputeFromTristimulus(figures);
}

void ColourCalculator::ComputeFromTristimulus(ColourFigures& figures) {
    const Tristimulus t{figures.X, figures.Y, figures.Z};
    const Chromaticity xy = ChromaticityXy(t);
    const Chromaticity uvPrime = UvPrime1976(t);
    figures.x = xy.first;
    figures.y = xy.second;
    figures.uPrime = uvPrime.first;
    figures.vPrime = uvPrime.second;

    // No CCT is found when Solve gives none, |Duv| exceeds 0.05, or the temperature is outside
    // 1000-25000 K; CCT, CRI and TM-30 then keep their reset values.
    const std::optional<CctDuv> found = cct_->Solve(Uv1960(t));
    if (!found) return;
    if (std::fabs(found->duv) > kMaxCctDuv) {
        figures.Add(ColourWarning::FarFromLocus);
        return;
    }
    if (found->kelvin < kMinCctKelvin || found->kelvin > kMaxCctKelvin) {
        figures.Add(ColourWarning::CctOutOfRange);
        return;
    }
    figures.cct = found->kelvin;
    figures.duv = found->duv;

    // reference_ is shared: the CRI must be computed before the TM-30 reference overwrites it.
    CriReference(found->kelvin, reference_);
    figures.cri = cri_->Compute(test_, reference_);
    // The index is still computed but is marked not valid beyond kCriMaxDuv.
    figures.cri->valid = std::fabs(found->duv) <= kCriMaxDuv;
    if (!figures.cri->valid) figures.Add(ColourWarning::CriNotMeaningful);

    Tm30Reference(found->kelvin, reference_, daylight_);
    figures.tm30 = tm30_->Compute(test_, reference_);
}

}  // namespace quavix
