/// @brief One flicker measurement: the sample block, its spectrum and filter, and every figure.
#pragma once

#include "analysis/fir_filter.h"
#include "analysis/spectrum_fft.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quavix {

/// Per-bin JEITA levels from 0 Hz up to 60 Hz, for the JEITA chart. Bins 1…binCount-1 are
/// filled by each analysis; bin 0 holds kJeitaFloorDb, the level carried into bin 1 when bin 1
/// has no component.
struct JeitaTable {
    static constexpr float kJeitaFloorDb = -200.0f;
    std::uint32_t binCount = 0;
    std::vector<float> dB;
    std::vector<float> dBPlus;
};

/// Capacity of a sample block of N samples filtered by T taps: N + 2T, rounded up (when asked)
/// to a multiple of 1024 below 2048 and of 2048 from there on.
std::uint64_t SampleCapacity(std::uint64_t sampleCount, std::uint64_t taps, bool rounding);

/// Figures are single precision; ratios are plain fractions. The sample block (rawCodes, volts,
/// gainIndex) is filled by the sampler or the file reader, then Analyse computes the figures.
/// Figures that a pass does not reach keep their values from the previous pass.
///
/// Only the first signalCount() volts hold the measured light: a capture fills the whole
/// capacity, a data file may hold fewer rows (the rest stays 0), and each filtered pass leaves
/// the filter's settling behind. The figures never reach past them.
class FlickerAnalyser {
public:
    std::uint32_t sampleCount() const { return sampleCount_; }
    std::uint32_t sampleRate() const { return sampleRate_; }
    std::uint32_t capacity() const { return capacity_; }
    std::span<std::uint16_t> rawCodes() { return rawCodes_; }
    std::span<const std::uint16_t> rawCodes() const { return rawCodes_; }
    std::span<float> volts() { return volts_; }
    std::span<const float> volts() const { return volts_; }
    std::span<float> filtered() { return filtered_; }
    std::span<const float> filtered() const { return filtered_; }
    SpectrumFft& spectrum() { return *spectrum_; }
    const SpectrumFft& spectrum() const { return *spectrum_; }
    const FirFilter& filter() const { return *filter_; }
    const JeitaTable& jeitaTable() const { return jeita_; }
    /// The spectrum's bin-0 amplitude, shown as "DC".
    float dcVolts() const { return spectrum_->amplitude()[0]; }

    /// Samples the capture or the file put at the start of volts (at most the capacity); the
    /// block holds its signal whole again. An analyser is created full.
    void SetFilledCount(std::uint32_t count);
    /// The same for a copy of a block that filtered passes have already shortened to `signal`.
    void SetFilledCount(std::uint32_t count, std::uint32_t signal);
    std::uint32_t filledCount() const { return filledCount_; }
    /// Leading samples of volts that hold the measured signal: filledCount less the filter's
    /// settling for every filtered pass since the block was filled.
    std::uint32_t signalCount() const { return signalCount_; }

    /// One pass: optional filter and shift, FFT, fundamental, window of whole periods over the
    /// signal, time-domain figures, SVM, JEITA and VESA. False, changing nothing, when the filter
    /// is asked for but its cut-off made no low-pass (see FirFilter::DesignFir).
    bool Analyse(bool filterFlag);

    int gainIndex = 0;
    bool filterOn = false;
    float fundamentalHz = 0.0f;
    float fundamentalBin = 0.0f;
    float acDcRatio = 0.0f;
    float minVolts = 0.0f;
    float maxVolts = 0.0f;
    float meanVolts = 0.0f;
    float percentFlicker = 0.0f;
    float fmaRatio = 0.0f;
    float flickerIndex = 0.0f;
    float contrast = 0.0f;
    float contrastDb = 0.0f;
    float rmsRatio = 0.0f;
    float rmsDb = 0.0f;
    float svm = 0.0f;
    float jeitaRatio = 0.0f;
    float jeitaDb = 0.0f;
    float vesaRatio = 0.0f;
    float vesaDb = 0.0f;

private:
    friend std::unique_ptr<FlickerAnalyser> CreateAnalyser(std::uint32_t, std::uint32_t, std::uint32_t, double,
                                                           bool);
    FlickerAnalyser() = default;

    std::uint32_t WindowLength() const;
    void ComputeTimeDomainFigures(std::uint32_t window);
    void ComputeSvm();
    void ComputeJeita();

    std::uint32_t sampleCount_ = 0;
    std::uint32_t sampleRate_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t filledCount_ = 0;
    std::uint32_t signalCount_ = 0;
    std::vector<std::uint16_t> rawCodes_;
    std::vector<float> volts_;
    std::vector<float> filtered_;
    std::unique_ptr<SpectrumFft> spectrum_;
    std::unique_ptr<FirFilter> filter_;
    JeitaTable jeita_;
};

/// None for N < 4, a rate of 0, 0 taps, sizes above the limits of limits.h, or when any buffer
/// cannot be allocated; nothing is left allocated then. A cut-off outside 0…rate/2 is accepted
/// for an analyser that is never asked to filter; filter().designed() tells.
std::unique_ptr<FlickerAnalyser> CreateAnalyser(std::uint32_t sampleCount, std::uint32_t sampleRate,
                                                std::uint32_t taps, double cutoffHz, bool rounding = true);

}  // namespace quavix
