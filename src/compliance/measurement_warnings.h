/// @brief Warnings where a measurement itself cannot be trusted: clipping, too short a record,
/// content near the Nyquist frequency, PstLM refused, too little light.
#pragma once

#include "analysis/flicker_analyser.h"
#include "analysis/flicker_sampler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quavix {

enum class MeasurementWarning {
    kClipped,
    kMissingSamples,
    kNoLight,
    kNotFinite,
    kTooShort,
    kFilterAttenuates,
    kNearNyquist,
    kPstLMRefused,
    kLowLight,
};

inline constexpr std::array kAllMeasurementWarnings = {
    MeasurementWarning::kClipped,           MeasurementWarning::kMissingSamples, MeasurementWarning::kNoLight,
    MeasurementWarning::kNotFinite,         MeasurementWarning::kTooShort,       MeasurementWarning::kFilterAttenuates,
    MeasurementWarning::kNearNyquist,       MeasurementWarning::kPstLMRefused,   MeasurementWarning::kLowLight};

/// Whether a warning means the figures cannot be judged at all (the rest only ask for care).
bool UnderminesFigures(MeasurementWarning warning);

class MeasurementWarnings {
public:
    void Raise(MeasurementWarning w) { raised_[static_cast<std::size_t>(w)] = true; }
    bool Has(MeasurementWarning w) const { return raised_[static_cast<std::size_t>(w)]; }
    bool Any() const;
    /// False when a warning that undermines the figures was raised: the limits are not judged.
    bool figuresTrustworthy() const;
    /// The raised warnings, each in a line as the user reads it, in the order of
    /// kAllMeasurementWarnings.
    std::vector<std::string> Texts() const;

    /// For kMissingSamples: the samples a file held, and the ones the analysis needed.
    std::uint32_t samplesPresent = 0;
    std::uint32_t samplesNeeded = 0;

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
/// The record must hold this many periods of the fundamental, counted at the lowest frequency its
/// spectral bin admits (half a bin below the bin's own): fewer cannot be told from a slow drift.
inline constexpr double kMinPeriods = 2.0;
/// The filter must pass the fundamental within this fraction of a steady level, or every figure
/// relative to the mean understates the flicker by as much.
inline constexpr double kFilterGainTolerance = 0.01;

/// The warnings of an analysed block; `pstLM` is none when it was not measured.
MeasurementWarnings FindWarnings(const FlickerAnalyser& analyser, std::optional<double> pstLM,
                                 const MeasurementContext& context);

}  // namespace quavix
