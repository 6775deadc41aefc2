/// @brief Spectrum files: "wavelength value" lines read into a spectrum block, and the CSV the
/// program writes.
#pragma once

#include "colorimetry/spectral_result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quavix {

/// Bounds of a spectrum file: far above a 1-nm file of the whole block with comments.
inline constexpr std::uint64_t kMaxSpectrumFileBytes = 1u << 20;
/// Values beyond this size are no light a meter measures; they would overflow the sums.
inline constexpr double kMaxSpectrumValue = 1e12;

struct SpectrumReading {
    std::optional<SpectrumBlock> spectrum;
    std::string problem;  ///< why there is no spectrum, when there is none
};

/// Lines of a wavelength in nm and a value, separated by tabs, commas, semicolons or spaces; "#"
/// starts a comment, and one line of column names may come before the numbers. The wavelengths
/// must rise at a regular step of at most 5 nm and cover 380-780 nm (at most 1003 of them); the
/// numbers must be finite. The block has scale 1.
SpectrumReading ParseSpectrumText(std::string_view text);

/// The file read by ParseSpectrumText; the problem starts with the file's name.
SpectrumReading ReadSpectrumFile(const std::filesystem::path& path);

/// "wavelength_nm,value" and a line per sample, the value as the block stands for it.
std::string SpectrumCsv(const SpectrumBlock& spectrum);

/// SpectrumCsv written to `path` (replacing it whole); what went wrong, or empty.
std::string WriteSpectrumFile(const std::filesystem::path& path, const SpectrumBlock& spectrum);

}  // namespace quavix
