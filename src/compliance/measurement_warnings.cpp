/// @brief Warnings where a measurement itself cannot be trusted.
#include "compliance/measurement_warnings.h"

#include "analysis/pstlm.h"
#include "compliance/light_figures.h"

#include <algorithm>
#include <cmath>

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
        for (const float v : a.volts().first(a.signalCount())) count += v >= FlickerSampler::kSaturationVolts;
    }
    return count > kFewClippedSamples;
}

// The signal ends before the sample count its header promised: the rest is zeros, no light.
bool MissingSamples(const FlickerAnalyser& a) { return a.signalCount() < a.sampleCount(); }

bool NotFinite(const FlickerAnalyser& a, std::optional<double> pstLM) {
    for (const float figure : {a.fundamentalHz, a.minVolts, a.maxVolts, a.meanVolts, a.percentFlicker, a.flickerIndex,
                               a.svm})
        if (!std::isfinite(figure)) return true;
    return pstLM && !std::isfinite(*pstLM);
}

// Percent flicker, flicker index, contrast, RMS and SVM are all relative to a light level: with
// none they are meaningless (percent flicker even turns negative).
bool NoLight(const FlickerAnalyser& a) { return !(a.meanVolts > 0.0f) && std::isfinite(a.meanVolts); }

// Bin k of the spectrum holds exactly k periods of the FFT length, but a fundamental found in it
// may lie anywhere from half a bin below to half a bin above: the periods are counted at the
// lowest of these frequencies over the length of the transformed record.
bool TooShort(const FlickerAnalyser& a) {
    const SpectrumFft& s = a.spectrum();
    const double seconds = static_cast<double>(s.fftSize()) / a.sampleRate();
    return seconds * (a.fundamentalHz - s.binWidth() / 2.0) < kMinPeriods;
}

bool FilterAttenuates(const FlickerAnalyser& a) {
    return a.filterOn && std::abs(a.filter().GainAt(a.fundamentalHz) - 1.0) > kFilterGainTolerance;
}

// Anything sampled above the Nyquist frequency folds back below it; strong content just below it
// says the light very likely has more above.
bool NearNyquist(const FlickerAnalyser& a) {
    const SpectrumFft& s = a.spectrum();
    const auto amplitude = s.amplitude();
    const auto frequency = s.frequencyAxis();
    const auto bin = static_cast<std::uint32_t>(a.fundamentalBin);
    if (bin < 1 || bin >= s.fftSize() / 2) return false;
    const double fundamental = amplitude[bin];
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

// Only where the dark level is known (a capture after a dark calibration); a record without any
// light is NoLight.
bool LowLight(const FlickerAnalyser& a, const MeasurementContext& context) {
    if (!context.darkOffsetVolts || !(a.meanVolts > 0.0f)) return false;
    const double dark = *context.darkOffsetVolts;
    const double aboveDark = context.darkSubtracted ? a.meanVolts : a.meanVolts - dark;
    return aboveDark <= kLowLightMargin * dark;
}

}  // namespace

bool UnderminesFigures(MeasurementWarning warning) {
    switch (warning) {
        case MeasurementWarning::kNearNyquist:
        case MeasurementWarning::kPstLMRefused:
        case MeasurementWarning::kLowLight: return false;
        default: return true;
    }
}

bool MeasurementWarnings::Any() const { return std::find(raised_.begin(), raised_.end(), true) != raised_.end(); }

bool MeasurementWarnings::figuresTrustworthy() const {
    return std::none_of(kAllMeasurementWarnings.begin(), kAllMeasurementWarnings.end(),
                        [this](MeasurementWarning w) { return Has(w) && UnderminesFigures(w); });
}

std::vector<std::string> MeasurementWarnings::Texts() const {
    std::vector<std::string> texts;
    for (const MeasurementWarning w : kAllMeasurementWarnings) {
        if (!Has(w)) continue;
        switch (w) {
            case MeasurementWarning::kClipped: texts.emplace_back("clipped: choose a higher range or auto gain"); break;
            case MeasurementWarning::kMissingSamples:
                texts.push_back("only " + std::to_string(samplesPresent) + " of " + std::to_string(samplesNeeded) +
                                " samples in the file");
                break;
            case MeasurementWarning::kNoLight:
                texts.emplace_back("no light: the mean level is not above 0 V, so no figure relative to it means anything");
                break;
            case MeasurementWarning::kNotFinite:
                texts.emplace_back("figures out of range: the samples are too large to compute with");
                break;
            case MeasurementWarning::kTooShort:
                texts.emplace_back("record too short: fewer than two periods of the fundamental");
                break;
            case MeasurementWarning::kFilterAttenuates:
                texts.emplace_back("the filter's cut-off weakens the flicker: raise it or switch the filter off");
                break;
            case MeasurementWarning::kNearNyquist:
                texts.emplace_back("content near the Nyquist frequency: sample faster");
                break;
            case MeasurementWarning::kPstLMRefused:
                texts.emplace_back(
                    "PstLM not computed: its flickermeter filters need a sampling frequency of 2000 Hz or more");
                break;
            case MeasurementWarning::kLowLight:
                texts.emplace_back("low light: the level is too close to the dark offset");
                break;
        }
    }
    return texts;
}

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
    const auto raiseIf = [&](bool condition, MeasurementWarning w) {
        if (condition) warnings.Raise(w);
    };
    raiseIf(Clipped(analyser, context), MeasurementWarning::kClipped);
    if (MissingSamples(analyser)) {
        warnings.Raise(MeasurementWarning::kMissingSamples);
        warnings.samplesPresent = analyser.filledCount();
        warnings.samplesNeeded = analyser.sampleCount() + (analyser.filledCount() - analyser.signalCount());
    }
    const bool notFinite = NotFinite(analyser, pstLM);
    raiseIf(notFinite, MeasurementWarning::kNotFinite);
    raiseIf(NoLight(analyser), MeasurementWarning::kNoLight);
    if (!notFinite && !IsConstantLight(analyser)) {
        raiseIf(TooShort(analyser), MeasurementWarning::kTooShort);
        raiseIf(FilterAttenuates(analyser), MeasurementWarning::kFilterAttenuates);
        raiseIf(NearNyquist(analyser), MeasurementWarning::kNearNyquist);
    }
    raiseIf(PstLMRefused(analyser, pstLM), MeasurementWarning::kPstLMRefused);
    raiseIf(LowLight(analyser, context), MeasurementWarning::kLowLight);
    return warnings;
}

}  // namespace quavix
