/// @brief One spectral reading with the meter's calibration, and the illuminance computed from it.
#include "colorimetry/spectral_result.h"

#include "colorimetry/cie1931_observer.h"

#include <algorithm>
#include <cmath>

namespace quavix {

namespace {

// 683 lm/W with the spectrum in mW/(m²·nm) gives lux.
constexpr float kLuminousEfficacy = 0.683f;

// All 1.0 from 360 nm to 780 nm: limits the tristimulus sums to the visible range.
const SpectrumBlock& UnitWeighting() {
    // Built once on first call; 421 samples from 360 to 780 nm give a step of (780 - 360) / 420 =
    // 1 nm, and ValueAt returns 0 above 780 nm, so wavelengths from 781 to 830 nm add nothing to
    // the sums.
    static const SpectrumBlock unit = [] {
        SpectrumBlock b;
        b.count = 421;
        b.startNm = 360.0f;
        b.endNm = 780.0f;
        b.scale = 1.0f;
        for (int i = 0; i < b.count; ++i) b.samples[i] = 1.0f;
        return b;
    }();
    return unit;
}

}  // namespace

// Assumes a 1-nm step and ignores endNm when picking the index; the clamp to min(count, kCapacity)
// - 2 keeps the index inside the array. Example: for the unit block, 780 nm gives trunc(420) =
// 420, which is clamped to 419; 500.7 nm reads sample 140.
float SpectrumBlock::ValueAt(float wavelengthNm) const {
    if (count < 2 || wavelengthNm < startNm || wavelengthNm > endNm) return 0.0f;
    const int last = std::min(count, kCapacity) - 2;
    const int i = std::clamp(static_cast<int>(wavelengthNm - startNm), 0, last);
    return samples[static_cast<std::size_t>(i)];
}

std::unique_ptr<SpectralResult> CreateSpectralResult() { return std::make_unique<SpectralResult>(); }

// Changes the record's spectrum in place: every stored sample, including those past count, is
// multiplied by gainL times the block's scale, and scale becomes 1, so the spectrum then holds
// absolute values.
void ComputeSpectralResult(SpectralResult& record) {
    SpectrumBlock& s = record.spectrum;
    const float factor = record.gainL * s.scale;
    for (float& sample : s.samples) sample *= factor;
    s.scale = 1.0f;

    const ObserverTables& cmf = Cie1931Observer();
    const SpectrumBlock& unit = UnitWeighting();
    float sx = 0.0f;
    float sy = 0.0f;
    float sz = 0.0f;
    // Steps through each whole nanometre of the observer's range; the unit weighting zeroes
    // everything above 780 nm.
    for (int nm = 360; nm <= 830; ++nm) {
        const float w = static_cast<float>(nm);
        const float u = unit.ValueAt(w);
        const float light = s.ValueAt(w);
        sx += u * cmf.xBar.ValueAt(w) * light;
        sy += u * cmf.yBar.ValueAt(w) * light;
        sz += u * cmf.zBar.ValueAt(w) * light;
    }
    const double x = static_cast<double>(sx * kLuminousEfficacy * record.gainX);
    const double y = static_cast<double>(sy * kLuminousEfficacy * record.gainY);
    const double z = static_cast<double>(sz * kLuminousEfficacy * record.gainZ);
    const auto& m = record.correctionMatrix;
    // Applies the correction matrix row by row; the default identity leaves X, Y and Z unchanged.
    const double xc = m[0] * x + m[1] * y + m[2] * z;
    const double yc = m[3] * x + m[4] * y + m[5] * z;
    const double zc = m[6] * x + m[7] * y + m[8] * z;
    record.x = static_cast<float>(xc);
    record.y = static_cast<float>(yc);
    record.z = static_cast<float>(zc);
    // When X + Y + Z is practically zero, X, Y and Z are stored but illuminance keeps the value it
    // had before this call.
    if (std::fabs(xc + yc + zc) < 1e-9) return;
    record.illuminance = static_cast<float>(yc);
}

}  // namespace quavix
