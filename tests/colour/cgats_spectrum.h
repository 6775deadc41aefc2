/// @brief The spectrum of a CGATS spectral file (colord's illuminants, argyll's .sp), for tests.
#pragma once

#include "colorimetry/spectral_result.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace quavix::testing {

/// SPECTRAL_START_NM, SPECTRAL_END_NM, SPECTRAL_BANDS and the one set of values between
/// BEGIN_DATA and END_DATA.
inline std::optional<SpectrumBlock> ReadCgatsSpectrum(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    SpectrumBlock block;
    block.scale = 1.0f;
    std::string line;
    bool inData = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "SPECTRAL_START_NM") words >> block.startNm;
        else if (key == "SPECTRAL_END_NM") words >> block.endNm;
        else if (key == "BEGIN_DATA") inData = true;
        else if (key == "END_DATA") inData = false;
        else if (inData) {
            std::istringstream values(line);
            for (float v; block.count < SpectrumBlock::kCapacity && values >> v;) block.samples[block.count++] = v;
        }
    }
    if (block.count < 2) return std::nullopt;
    return block;
}

}  // namespace quavix::testing
