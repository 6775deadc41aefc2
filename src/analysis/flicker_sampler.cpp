/// @brief Per-meter conversion of sensor codes to volts, dark offsets and automatic gain.
#include "analysis/flicker_sampler.h"

#include <algorithm>
#include <optional>

namespace quavix {

namespace {

// Each probe read (ReadMaximum and MeasureDarkOffsets) fetches this many samples into the working
// analyser's own block, so that block's capacity must hold at least 512 samples or ReadVolts
// refuses the read.
constexpr std::uint32_t kProbeSamples = 512;

// The analyser a sampler makes for itself when asked for dark offsets before any capture.
constexpr std::uint32_t kOwnSampleCount = 8192;
// 8192 samples at 81920 Hz make a block of 0.1 s; with 51 taps the block's capacity is at least
// 8192 + 2 × 51 samples.
constexpr std::uint32_t kOwnRate = 81920;
constexpr std::uint32_t kOwnTaps = 51;
constexpr double kOwnCutoffHz = 10000.0;

}  // namespace

// Every setting is reset, so the next AcquireBlock on a meter with a shutter measures the dark
// offsets again; an analyser given by a caller is only forgotten, never destroyed.
void FlickerSampler::Bind(FetchOperation fetch, ShutterOperation shutter, bool meterHasShutter) {
    fetch_ = std::move(fetch);
    shutter_ = std::move(shutter);
    own_.reset();
    working_ = nullptr;
    gainCount = kGainCount;
    gainIndex = 0;
    darkValid = false;
    hasShutter = meterHasShutter;
    subtractDark = true;
    darkOffsets.fill(0.0f);
}

bool FlickerSampler::ReadVolts(int range, std::uint32_t rate, std::uint32_t count, std::span<std::uint16_t> codes,
                               std::span<float> volts) {
    // Ranges are checked against kGainCount, not gainCount; on any refusal neither span is
    // touched.
    if (range < 0 || range >= kGainCount || count > codes.size() || count > volts.size() || !fetch_) return false;
    if (!fetch_(range, rate, count, codes.first(count))) return false;
    // The conversion runs in long double and clips below 0; for example code 13107 gives
    // 65535/65536 ≈ 0.999985 V, and with a dark offset of 0.02 V it stores about 0.979985 V.
    const long double offset = subtractDark ? darkOffsets[static_cast<std::size_t>(range)] : 0.0f;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto v = static_cast<float>(codes[i] * 5.0L / 65536.0L - offset);
        volts[i] = v < 0.0f ? 0.0f : v;
    }
    return true;
}

std::optional<float> FlickerSampler::ReadMaximum(int range) {
    // The probe overwrites the first 512 raw codes and volts of the working analyser's block, so
    // an earlier capture there is no longer whole.
    if (!working_ || !ReadVolts(range, working_->sampleRate(), kProbeSamples, working_->rawCodes(), working_->volts()))
        return std::nullopt;
    const auto v = working_->volts().first(kProbeSamples);
    return *std::max_element(v.begin(), v.end());
}

DarkMeasurement FlickerSampler::MeasureDarkOffsets() {
    // The sampler's own analyser is made only when no working analyser is set; a failure to create
    // it reports the meter failed.
    if (!working_ && !ReplaceWorkingAnalyser(kOwnSampleCount, kOwnRate, kOwnTaps, kOwnCutoffHz))
        return DarkMeasurement::kMeterFailed;
    bool allRead = true;
    for (int r = 0; r < kGainCount; ++r) {
        // The offset is 0 during its own read, so the mean is that of the raw, clipped signal.
        darkOffsets[r] = 0.0f;
        if (!ReadVolts(r, working_->sampleRate(), kProbeSamples, working_->rawCodes(), working_->volts())) {
            allRead = false;
            continue;
        }
        float sum = 0.0f;
        for (float v : working_->volts().first(kProbeSamples)) sum += v;
        darkOffsets[r] = sum / static_cast<float>(kProbeSamples);
    }
    if (!allRead) return DarkMeasurement::kMeterFailed;
    // Only reached when every range was read; one offset above 0.25 V marks the whole measurement
    // as not dark.
    const bool dark = std::all_of(darkOffsets.begin(), darkOffsets.end(), [](float v) { return v <= kMaxDarkVolts; });
    return dark ? DarkMeasurement::kMeasured : DarkMeasurement::kNotDark;
}

DarkMeasurement FlickerSampler::MeasureDarkBehindShutter() {
    // The measurement runs even when closing fails; that failure only changes the outcome
    // returned.
    const bool closed = shutter_(false);
    DarkMeasurement outcome = MeasureDarkOffsets();
    // An offset above the dark limit is light, not darkness; zeroing it keeps that range from
    // subtracting it from later captures.
    for (float& offset : darkOffsets)
        if (offset > kMaxDarkVolts) offset = 0.0f;
    // darkValid follows the offsets alone: it can be true while a failed reopening makes the
    // returned outcome kMeterFailed.
    darkValid = outcome == DarkMeasurement::kMeasured;
    // The shutter is reopened whatever the measurement came to, so the next capture sees light.
    const bool opened = shutter_(true);
    if (!closed || !opened) outcome = DarkMeasurement::kMeterFailed;
    return outcome;
}

int FlickerSampler::ChooseGain() {
    std::array<float, kGainCount> maxima{};
    const int current = gainIndex;
    // A current range outside 0…gainCount−1 is not tried first; every range is then probed.
    if (current >= 0 && current < gainCount) {
        if (const auto m = ReadMaximum(current)) {
            maxima[current] = *m;
            if (*m > 1.0f && *m < kSaturationVolts) return current;
        }
    }
    // The current range's maximum is already in maxima when its read succeeded, so it is not read
    // again.
    for (int i = 0; i < kGainCount; ++i)
        if (i != current)
            if (const auto m = ReadMaximum(i)) maxima[i] = *m;
    // With no qualifying maximum (every read failed or saturated) range 3 is chosen.
    int best = kGainCount - 1;
    float bestValue = 0.0f;
    for (int i = 0; i < kGainCount; ++i) {
        // A failed read leaves 0, which never beats bestValue; ties keep the lower range. Example:
        // maxima 0.3, 1.2, 4.8, 5.0 choose range 1, since 4.8 and 5.0 reach saturation.
        if (maxima[i] < kSaturationVolts && maxima[i] > bestValue) {
            best = i;
            bestValue = maxima[i];
        }
    }
    gainIndex = best;
    return best;
}

bool FlickerSampler::AcquireBlock(bool autoGain, int range) {
    if (!working_) return false;
    // A failed dark measurement does not stop the capture: the ranges it missed subtract nothing.
    if (!darkValid && hasShutter) MeasureDarkBehindShutter();
    // With autoGain the caller's range is ignored and gainIndex is updated by ChooseGain.
    if (autoGain) range = ChooseGain();
    if (!ReadVolts(range, working_->sampleRate(), working_->capacity(), working_->rawCodes(), working_->volts()))
        return false;
    // The whole capacity was read, so the block's signal is whole again for the next Analyse.
    working_->SetFilledCount(working_->capacity());
    return true;
}

bool FlickerSampler::ReplaceWorkingAnalyser(std::uint32_t sampleCount, std::uint32_t rate, std::uint32_t taps,
                                            double cutoffHz) {
    // Only an analyser of the sampler's own is destroyed; one it was given belongs to its caller.
    own_.reset();
    // When creation fails own_ and working_ are both null, leaving the sampler without any
    // analyser until one is set.
    own_ = CreateAnalyser(sampleCount, rate, taps, cutoffHz);
    working_ = own_.get();
    return own_ != nullptr;
}

void FlickerSampler::SetWorkingAnalyser(FlickerAnalyser* analyser) {
    // Passing any other pointer destroys the sampler's own analyser, so pointers to it obtained
    // earlier from workingAnalyser() no longer refer to a live object.
    if (analyser != own_.get()) own_.reset();
    working_ = analyser;
}

}  // namespace quavix
