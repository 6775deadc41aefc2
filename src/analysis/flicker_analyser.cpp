/// @brief One flicker measurement: the sample block, its spectrum and filter, and every figure.
#include "analysis/flicker_analyser.h"

#include "analysis/limits.h"
#include "analysis/svm_threshold.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace quavix {

namespace {

constexpr double kHalfSqrt2 = 0.70710678;
constexpr float kSqrt2 = 1.41421356f;
constexpr float kThreeDb = 3.01029995f;
constexpr double kSvmExponent = 3.7;

// JEITA weighting: 1.0 up to 20 Hz, linear between the table points up to 60 Hz, 0 above.
double JeitaWeight(double f) {
    static constexpr std::array<double, 7> kWeights = {1.0, 1.0, 1.0, 0.708, 0.501, 0.251, 0.01};
    if (f <= 20.0) return 1.0;
    if (f > 60.0) return 0.0;
    const int i = std::min(static_cast<int>((f - 20.0) / 10.0), 3) + 2;  // bracketing points i and i+1
    const double f0 = 10.0 * i;
    return kWeights[i] + (kWeights[i + 1] - kWeights[i]) * (f - f0) / 10.0;
}

}  // namespace

std::uint64_t SampleCapacity(std::uint64_t sampleCount, std::uint64_t taps, bool rounding) {
    const std::uint64_t raw = sampleCount + 2 * taps;
    if (!rounding) return raw;
    const std::uint64_t step = raw < 2048 ? 1024 : 2048;
    return (raw + step - 1) / step * step;
}

std::unique_ptr<FlickerAnalyser> CreateAnalyser(std::uint32_t sampleCount, std::uint32_t sampleRate,
                                                std::uint32_t taps, double cutoffHz, bool rounding) {
    if (sampleCount < SpectrumFft::kMinSampleCount || sampleCount > kMaxSampleCount) return nullptr;
    if (sampleRate == 0 || taps == 0 || taps > kMaxTaps) return nullptr;
    std::unique_ptr<FlickerAnalyser> a(new (std::nothrow) FlickerAnalyser);
    if (!a) return nullptr;

    a->spectrum_ = CreateFft(sampleCount);
    if (!a->spectrum_) return nullptr;
    a->spectrum_->SetFftRate(sampleRate);

    a->filter_ = CreateFir(taps);
    if (!a->filter_) return nullptr;
    a->filter_->sampleRate = sampleRate;
    a->filter_->cutoffHz = cutoffHz;
    a->filter_->DesignFir();

    a->sampleCount_ = sampleCount;
    a->sampleRate_ = sampleRate;
    a->capacity_ = static_cast<std::uint32_t>(SampleCapacity(sampleCount, taps, rounding));
    a->filledCount_ = a->capacity_;
    a->signalCount_ = a->capacity_;

    // Bins from 0 Hz to 60 Hz; never more than the spectrum holds, however coarse the settings.
    const std::uint32_t m = a->spectrum_->fftSize();
    const double bins = std::trunc(60.0 / a->spectrum_->binWidth() + 1.0);
    a->jeita_.binCount = static_cast<std::uint32_t>(std::min(bins, static_cast<double>(m)));
    try {
        a->rawCodes_.assign(a->capacity_, 0);
        a->volts_.assign(a->capacity_, 0.0f);
        a->filtered_.assign(a->capacity_, 0.0f);
        a->jeita_.dB.assign(a->jeita_.binCount, 0.0f);
        a->jeita_.dBPlus.assign(a->jeita_.binCount, 0.0f);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    a->jeita_.dB[0] = JeitaTable::kJeitaFloorDb;
    a->jeita_.dBPlus[0] = JeitaTable::kJeitaFloorDb + kThreeDb;
    SvmThresholdTable();  // built once for every analyser, here rather than inside a pass
    return a;
}

void FlickerAnalyser::SetFilledCount(std::uint32_t count) { SetFilledCount(count, count); }

void FlickerAnalyser::SetFilledCount(std::uint32_t count, std::uint32_t signal) {
    filledCount_ = std::min(count, capacity_);
    signalCount_ = std::min(signal, filledCount_);
}

bool FlickerAnalyser::Analyse(bool filterFlag) {
    if (filterFlag && !filter_->designed()) return false;
    filterOn = filterFlag;
    if (filterFlag) {
        // The first taps outputs are the filter settling and are dropped; every later output moves
        // to the front, so the signal is filtered from its first sample to its last, and shorter
        // by the settling. The samples behind it keep what they held and are never analysed.
        const std::uint32_t taps = filter_->taps();
        filter_->ApplyFir(volts_, filtered_);
        std::copy(filtered_.begin() + taps, filtered_.end(), volts_.begin());
        signalCount_ = signalCount_ > taps ? signalCount_ - taps : 0;
    }
    spectrum_->RunFft(volts_);

    const Fundamental fundamental = spectrum_->FindFundamental();
    const auto amplitude = spectrum_->amplitude();
    // A spectrum without a strongest bin (it is not a number throughout) has no fundamental.
    fundamentalHz = fundamental.bin < 0 ? 0.0f : fundamental.frequencyHz;
    fundamentalBin = static_cast<float>(std::max(fundamental.bin, 0));
    if (fundamental.bin > 0 && amplitude[0] != 0.0f)
        acDcRatio = amplitude[static_cast<std::size_t>(fundamental.bin)] / amplitude[0];

    ComputeTimeDomainFigures(WindowLength());
    ComputeSvm();
    ComputeJeita();
    return true;
}

// The largest whole number of fundamental periods that fits in the signal (the FFT length when
// not even one period fits in it), and at least one sample.
std::uint32_t FlickerAnalyser::WindowLength() const {
    const std::uint32_t available = std::max(signalCount_, 1u);
    const std::uint32_t m = std::min(spectrum_->fftSize(), available);
    const float period = static_cast<float>(sampleRate_) / fundamentalHz;
    const auto periods = std::trunc(static_cast<float>(spectrum_->fftSize()) / period);
    if (!(std::trunc(periods * period) > 0.0f)) return m;
    const double exactPeriod = static_cast<double>(sampleRate_) / fundamentalHz;
    const double wholePeriods = std::trunc(available / exactPeriod);
    const double window = std::trunc(wholePeriods * exactPeriod);
    if (!(window >= 1.0)) return m;
    return static_cast<std::uint32_t>(std::min(window, static_cast<double>(available)));
}

void FlickerAnalyser::ComputeTimeDomainFigures(std::uint32_t window) {
    const float* x = volts_.data();
    float lo = 9999.0f;
    float hi = -9999.0f;
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < window; ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
        sum += x[i];
    }
    const float mean = sum / static_cast<float>(window);
    minVolts = lo;
    maxVolts = hi;
    meanVolts = mean;

    float above = 0.0f;
    for (std::uint32_t i = 0; i < window; ++i)
        if (x[i] > mean) above += x[i] - mean;
    flickerIndex = sum == 0.0f ? 0.0f : above / sum;

    const float s = hi + lo;
    const float d = hi - lo;
    percentFlicker = s == 0.0f ? 0.0f : d / s;
    fmaRatio = s == 0.0f ? 0.0f : d / (s * 0.5f);

    if (mean > 0.0f) {
        contrast = d / mean;
        contrastDb = contrast > 0.0f ? 10.0f * std::log10(contrast) : 0.0f;
        float squares = 0.0f;
        for (std::uint32_t i = 0; i < window; ++i) {
            const float diff = x[i] - mean;
            const float square = diff * diff;
            squares += square;
        }
        rmsRatio = std::sqrt(squares / static_cast<float>(window)) / mean;
        rmsDb = rmsRatio > 0.0f ? 10.0f * std::log10(rmsRatio) : 0.0f;
    }
}

void FlickerAnalyser::ComputeSvm() {
    const auto amplitude = spectrum_->amplitude();
    const auto frequency = spectrum_->frequencyAxis();
    double sum = 0.0;
    if (!(amplitude[0] < 0.00001f)) {
        const double dc = amplitude[0];
        for (std::uint32_t k = 1; k < spectrum_->fftSize() / 2; ++k) {
            const float f = frequency[k];
            if (f < 1.0f) continue;
            if (f > 2000.0f) break;
            sum += std::pow(amplitude[k] / dc / SvmThreshold(f), kSvmExponent);
        }
    }
    svm = static_cast<float>(std::pow(sum, 1.0 / kSvmExponent));
}

void FlickerAnalyser::ComputeJeita() {
    const auto amplitude = spectrum_->amplitude();
    const auto frequency = spectrum_->frequencyAxis();
    if (amplitude[0] == 0.0f) return;
    const double dc = amplitude[0];
    float best = -1e20f;
    for (std::uint32_t k = 1; k < jeita_.binCount; ++k) {
        const float r = static_cast<float>(amplitude[k] / dc * kHalfSqrt2 * JeitaWeight(frequency[k]));
        jeita_.dB[k] = r > 0.0f ? 20.0f * std::log10(r) : jeita_.dB[k - 1];
        jeita_.dBPlus[k] = jeita_.dB[k] + kThreeDb;
        if (jeita_.dB[k] > best) {
            best = jeita_.dB[k];
            jeitaDb = jeita_.dB[k];
            jeitaRatio = r;
            vesaDb = jeita_.dBPlus[k];
            vesaRatio = r * kSqrt2;
        }
    }
}

}  // namespace quavix
