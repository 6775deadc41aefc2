/// @brief Warnings where a measurement itself cannot be trusted: clipping, too short a record,
/// content near the Nyquist frequency, PstLM refused, too little light.
#pragma once

#include "analysis/flicker_analyser.h"
#include "analysis/flicker_sampler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quavix {

enum class MeasurementWarning { kClipped, kTooShort, kNearNyquist, kPstLMRefused, kLowLight };

inline constexpr std::array kAllMeasurementWarnings = {
    MeasurementWarning::kClipped, MeasurementWarning::kTooShort, MeasurementWarning::kNearNyquist,
    MeasurementWarning::kPstLMRefused, MeasurementWarning::kLowLight};

/// The one-line text of a warning, as the user reads it.
std::string_view WarningText(MeasurementWarning warning);

class MeasurementWarnings {
public:
    void Raise(MeasurementWarning w) { raised_[static_cast<std::size_t>(w)] = true; }
    bool Has(MeasurementWarning w) const { return raised_[static_cast<std::size_t>(w)]; }
    bool Any() const;
    /// A clipped block misstates every figure.
    bool figuresTrustworthy() const { return !Has(MeasurementWarning::kClipped); }

private:
    std::array<bool, kAllMeasurementWarnings.size()> raised_{};
};

/// What an analyser's block cannot tell about where it came from.
struct MeasurementContext {
    bool rawCodesKnown = false;            ///< rawCodes hold the meter's codes (a capture, not a file)
    std::optional<float> darkOffsetVolts;  ///< the dark level of the block's gain range, when measured
    bool darkSubtracted = true;            ///< the volts have that dark level taken off
};

/// The context of a block just captured through `sampler` at gain range `gainIndex`.
MeasurementContext CaptureContext(const FlickerSampler& sampler, int gainIndex);

/// More samples than this at a limit of the converter make a block clipped; up to this many are
/// taken for isolated glitches (interference spikes last a sample or two), while a clipped
/// waveform flattens its peaks for several samples in every period.
inline constexpr std::uint32_t kFewClippedSamples = 3;
/// The lowest code at the top of a gain range: code × 5/65536 V reaches the saturation level
/// that automatic gain stays below.
inline constexpr std::uint16_t kTopOfRangeCode = [] {
    constexpr double exact = FlickerSampler::kSaturationVolts * 65536.0 / 5.0;
    constexpr auto whole = static_cast<std::uint16_t>(exact);
    return whole < exact ? static_cast<std::uint16_t>(whole + 1) : whole;
}();
/// Content near Nyquist counts from this fraction of the fundamental's amplitude, in the bins
/// from this fraction of the Nyquist frequency up.
inline constexpr double kNearNyquistAmplitude = 0.01;
inline constexpr double kNearNyquistBand = 0.9;
/// The mean level must stand more than this many dark offsets above the dark level: a drift of
/// the dark level by a tenth of itself then moves the figures by no more than about 1 %.
inline constexpr double kLowLightMargin = 10.0;

/// The warnings of an analysed block; `pstLM` is none when it was not measured.
MeasurementWarnings FindWarnings(const FlickerAnalyser& analyser, std::optional<double> pstLM,
                                 const MeasurementContext& context);

}  // namespace quavix
