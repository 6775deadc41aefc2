/// @brief Per-meter conversion of sensor codes to volts, dark offsets and automatic gain.
#pragma once

#include "analysis/flicker_analyser.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace quavix {

/// What a dark-offset measurement came to.
enum class DarkMeasurement {
    kMeasured,     ///< every range was read in darkness
    kMeterFailed,  ///< a read or the shutter failed (or was cancelled)
    kNotDark,      ///< light reached the sensor: an offset lies above FlickerSampler::kMaxDarkVolts
};

/// Fills the sample block of one analyser at a time, its working analyser, from the meter behind
/// its fetch and shutter operations. It has no lock: one thread at a time may use it.
class FlickerSampler {
public:
    static constexpr int kGainCount = 4;
    /// A block whose largest sample reaches this level is saturated (and shown as over-exposed).
    static constexpr float kSaturationVolts = 4.5f;
    /// The highest dark offset taken as darkness: 5 % of the converter's 5 V full scale, which
    /// every range shares. A covered sensor gives its amplifier's offset and dark current, a few
    /// tens of millivolts; light on a sensor that is not covered lifts at least the most
    /// sensitive range far above this bound, while a drifting offset stays below it.
    static constexpr float kMaxDarkVolts = 0.25f;

    /// Fetches `count` codes at a gain range and sampling frequency; false when the meter failed.
    using FetchOperation = std::function<bool(int range, std::uint32_t rate, std::uint32_t count,
                                              std::span<std::uint16_t> codes)>;
    /// Opens (true) or closes the meter's shutter and waits for it to settle; false when the
    /// meter failed.
    using ShutterOperation = std::function<bool(bool open)>;

    /// The state of a freshly opened meter: range 0, no dark offsets, dark subtraction on, no
    /// working analyser.
    void Bind(FetchOperation fetch, ShutterOperation shutter, bool meterHasShutter);

    /// Fetches `count` codes at `range` and converts them: code × 5/65536 V minus the range's dark
    /// offset (when subtracting), never below 0. On failure the volts keep their content.
    bool ReadVolts(int range, std::uint32_t rate, std::uint32_t count, std::span<std::uint16_t> codes,
                   std::span<float> volts);
    /// Mean of 512 unsubtracted samples per range; the meter must see no light. A range whose
    /// read fails (or is cancelled) gets offset 0 and makes the meter failed.
    DarkMeasurement MeasureDarkOffsets();
    /// Closes the shutter, measures the dark offsets and opens the shutter again; the offsets are
    /// marked valid only when measured, so an incomplete measurement is taken again. Offsets of
    /// light (the shutter did not close) are not kept: those ranges subtract nothing.
    DarkMeasurement MeasureDarkBehindShutter();
    /// The range with the largest unsaturated maximum (range 3 when none qualifies); keeps the
    /// current range after one read when its maximum lies between 1.0 V and 4.5 V.
    int ChooseGain();
    /// One capture of the working analyser's whole capacity, measuring the dark offsets behind the
    /// shutter first when the meter has one and they are not valid (they are valid afterwards only
    /// when every range was read, so a failed or cancelled measurement is taken again).
    bool AcquireBlock(bool autoGain, int range);
    /// Replaces the working analyser by one of the sampler's own; false when it cannot be created.
    bool ReplaceWorkingAnalyser(std::uint32_t sampleCount, std::uint32_t rate, std::uint32_t taps, double cutoffHz);
    /// Refers to (does not own) the analyser whose block the next capture fills.
    void SetWorkingAnalyser(FlickerAnalyser* analyser);
    FlickerAnalyser* workingAnalyser() const { return working_; }

    int gainCount = kGainCount;
    int gainIndex = 0;
    bool darkValid = false;
    bool hasShutter = false;
    bool subtractDark = true;
    std::array<float, kGainCount> darkOffsets{};

private:
    // Largest of the first 512 volts after a 512-sample read at `range`, or none.
    std::optional<float> ReadMaximum(int range);

    FetchOperation fetch_;
    ShutterOperation shutter_;
    std::unique_ptr<FlickerAnalyser> own_;
    FlickerAnalyser* working_ = nullptr;
};

}  // namespace quavix
