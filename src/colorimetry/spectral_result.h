/// @brief One spectral reading with the meter's calibration, and the illuminance computed from it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace quavix {

/// A spectrum or weighting table sampled at start + i × step nm, step = (end - start) / (count - 1).
/// A sample stands for its stored value times scale.
struct SpectrumBlock {
    static constexpr int kCapacity = 1003;
    std::int32_t count = 0;
    float startNm = 0.0f;
    float endNm = 0.0f;
    float scale = 0.0f;
    std::array<float, kCapacity> samples{};

    /// Value at wavelength w for 1-nm blocks: 0 outside start…end; otherwise sample
    /// trunc(w - start), never beyond count - 2, so the last wavelength reads the sample before it.
    float ValueAt(float wavelengthNm) const;
};

struct SpectralResult {
    SpectrumBlock spectrum;
    float gainL = 1.0f;
    float gainX = 1.0f;
    float gainY = 1.0f;
    float gainZ = 1.0f;
    std::array<double, 9> correctionMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};  ///< row by row
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float illuminance = 0.0f;

    // Copied from the meter's answers along with the spectrum; the illuminance does not use them.
    static constexpr std::size_t kMaxPixels = 1024;
    std::uint32_t spectrumWord4 = 0;
    std::uint32_t spectrumWord12 = 0;
    std::array<std::uint16_t, kMaxPixels> pixels{};
    std::uint32_t pixelCount = 0;
    std::int32_t firstPixel = 0;
    std::int32_t lastPixel = 0;
};

std::unique_ptr<SpectralResult> CreateSpectralResult();

/// Tristimulus values and illuminance (lux, for a spectrum in mW/(m²·nm)) of the record's
/// spectrum; the illuminance stays 0 when the spectrum carries no light.
void ComputeSpectralResult(SpectralResult& record);

}  // namespace quavix
