/// @brief Warnings where a measurement itself cannot be trusted.
#include "compliance/measurement_warnings.h"

#include "analysis/pstlm.h"
#include "compliance/light_figures.h"

#include <algorithm>

namespace quavix {

namespace {

constexpr std::uint16_t kBottomCode = 0;

// Codes at the bottom of the converter or at the top of the gain range (full scale, 65535, lies
// above the saturation level). Without the codes (a data file holds volts only) the saturation
// level of the volts is all there is to go by: a sample at 0 V is then no sign of clipping, since
// dark subtraction stops there too.
bool Clipped(const FlickerAnalyser& a, const MeasurementContext& context) {
    std::uint32_t count = 0;
    if (context.rawCodesKnown) {
        for (const std::uint16_t code : a.rawCodes())
            count += code == kBottomCode || code >= kTopOfRangeCode;
    } else {
        for (const float v : a.volts()) count += v >= FlickerSampler::kSaturationVolts;
    }
    return count > kFewClippedSamples;
}

// Bin k of the spectrum holds exactly k periods of the FFT length, which the window over the
// capacity at least matches; so fewer than two whole periods in the window is the fundamental in
// bin 1, where it cannot be told from a slow drift.
bool TooShort(const FlickerAnalyser& a) { return a.fundamentalBin <= 1.0f; }

// Anything sampled above the Nyquist frequency folds back below it; strong content just below it
// says the light very likely has more above.
bool NearNyquist(const FlickerAnalyser& a) {
    const SpectrumFft& s = a.spectrum();
    const auto amplitude = s.amplitude();
    const auto frequency = s.frequencyAxis();
    const double fundamental = amplitude[static_cast<std::size_t>(a.fundamentalBin)];
    const double nyquist = a.sampleRate() / 2.0;
    for (std::uint32_t k = 1; k < s.fftSize() / 2; ++k)
        if (frequency[k] >= kNearNyquistBand * nyquist && amplitude[k] > kNearNyquistAmplitude * fundamental)
            return true;
    return false;
}

// PstLM is refused below its lowest sampling frequency; say so when the record was otherwise long
// enough for it.
bool PstLMRefused(const FlickerAnalyser& a, std::optional<double> pstLM) {
    return !pstLM && a.sampleRate() < kMinPstRate &&
           a.sampleCount() > static_cast<std::uint64_t>(kPstSettlingSeconds) * a.sampleRate();
}

// Without a known dark level (a data file) only a record with no light at all is low.
bool LowLight(const FlickerAnalyser& a, const MeasurementContext& context) {
    const double dark = context.darkOffsetVolts.value_or(0.0f);
    const double aboveDark = context.darkSubtracted ? a.meanVolts : a.meanVolts - dark;
    return aboveDark <= kLowLightMargin * dark;
}

}  // namespace

std::string_view WarningText(MeasurementWarning warning) {
    switch (warning) {
        case MeasurementWarning::kClipped: return "clipped: choose a higher range or auto gain";
        case MeasurementWarning::kTooShort: return "record too short for this frequency";
        case MeasurementWarning::kNearNyquist: return "content near the Nyquist frequency: sample faster";
        case MeasurementWarning::kPstLMRefused:
            return "PstLM not computed: its flickermeter filters need a sampling frequency of 2000 Hz or more";
        case MeasurementWarning::kLowLight: return "low light: the level is too close to the dark offset";
    }
    return {};
}

bool MeasurementWarnings::Any() const { return std::find(raised_.begin(), raised_.end(), true) != raised_.end(); }

MeasurementContext CaptureContext(const FlickerSampler& sampler, int gainIndex) {
    MeasurementContext context;
    context.rawCodesKnown = true;
    if (sampler.darkValid && gainIndex >= 0 && gainIndex < FlickerSampler::kGainCount)
        context.darkOffsetVolts = sampler.darkOffsets[static_cast<std::size_t>(gainIndex)];
    context.darkSubtracted = sampler.subtractDark;
    return context;
}

MeasurementWarnings FindWarnings(const FlickerAnalyser& analyser, std::optional<double> pstLM,
                                 const MeasurementContext& context) {
    MeasurementWarnings warnings;
    if (Clipped(analyser, context)) warnings.Raise(MeasurementWarning::kClipped);
    if (!IsConstantLight(analyser)) {
        if (TooShort(analyser)) warnings.Raise(MeasurementWarning::kTooShort);
        if (NearNyquist(analyser)) warnings.Raise(MeasurementWarning::kNearNyquist);
    }
    if (PstLMRefused(analyser, pstLM)) warnings.Raise(MeasurementWarning::kPstLMRefused);
    if (LowLight(analyser, context)) warnings.Raise(MeasurementWarning::kLowLight);
    return warnings;
}

}  // namespace quavix
