/// @brief The measurement the workspace shows: an analysed capture with its meter and time.
#include "analysis/current_measurement.h"

#include <algorithm>
#include <ctime>

namespace quavix {

// The text is 19 characters, which fits in the 32-byte buffer with its terminator.
std::string MeasurementTimeText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d_%H:%M:%S", &local);
    return text;
}

namespace {

// The figures and arrays of an analysed block, into an analyser made for the same settings.
bool CopyAnalysed(const FlickerAnalyser& source, FlickerAnalyser& a) {
    // Returns false before writing anything: the arrays are copied at the source's sizes into the
    // destination's buffers, so the sample count, rate and capacity must match exactly.
    if (a.sampleCount() != source.sampleCount() || a.sampleRate() != source.sampleRate() ||
        a.capacity() != source.capacity())
        return false;
    a.filterOn = source.filterOn;
    a.fundamentalHz = source.fundamentalHz;
    a.fundamentalBin = source.fundamentalBin;
    a.rmsRatio = source.rmsRatio;
    a.rmsDb = source.rmsDb;
    a.jeitaRatio = source.jeitaRatio;
    a.jeitaDb = source.jeitaDb;
    a.vesaDb = source.vesaDb;
    a.fmaRatio = source.fmaRatio;
    a.vesaRatio = source.vesaRatio;
    a.contrast = source.contrast;
    a.contrastDb = source.contrastDb;
    a.minVolts = source.minVolts;
    a.maxVolts = source.maxVolts;
    a.percentFlicker = source.percentFlicker;
    a.flickerIndex = source.flickerIndex;
    a.meanVolts = source.meanVolts;
    a.svm = source.svm;
    a.acDcRatio = source.acDcRatio;
    std::copy(source.volts().begin(), source.volts().end(), a.volts().begin());
    std::copy(source.filtered().begin(), source.filtered().end(), a.filtered().begin());
    // Set after the arrays; SetFilledCount keeps the signal count within the filled count and the
    // filled count within capacity.
    a.SetFilledCount(source.filledCount(), source.signalCount());
    a.spectrum().CopySpectrum(source.spectrum());
    return true;
}

}  // namespace

void CurrentMeasurement::SetAnalyser(std::unique_ptr<FlickerAnalyser> analyser) {
    analyser_ = std::move(analyser);
    // Snapshot gives null until the next RecordBlock or SetMeasurement; the model, serial and time
    // text are kept.
    measured_ = false;
}

void CurrentMeasurement::SetMeasurement(std::unique_ptr<FlickerAnalyser> analysed, std::string_view modelName,
                                        std::string_view serialNumber, std::string_view timeText) {
    analyser_ = std::move(analysed);
    // A null analyser leaves nothing measured, though the strings are still replaced.
    measured_ = analyser_ != nullptr;
    modelName_ = modelName;
    serialNumber_ = serialNumber;
    timeText_ = timeText;
}

std::unique_ptr<CurrentMeasurement> CurrentMeasurement::Snapshot() const {
    if (!measured_) return nullptr;
    const FlickerAnalyser& a = *analyser_;
    // Every analyser is made with a rounded capacity but for a few in tests: the copy has to match.
    auto copy = CreateAnalyser(a.sampleCount(), a.sampleRate(), a.filter().taps(), a.filter().cutoffHz, true);
    // For example, 1024 samples and 100 taps give a raw 1224, rounded up to 2048. An analyser made
    // with a capacity of 1224 is matched only by the second, unrounded call.
    if (copy && copy->capacity() != a.capacity())
        copy = CreateAnalyser(a.sampleCount(), a.sampleRate(), a.filter().taps(), a.filter().cutoffHz, false);
    if (!copy || !CopyAnalysed(a, *copy)) return nullptr;
    // CopyAnalysed leaves gainIndex alone, so the snapshot takes it here.
    copy->gainIndex = a.gainIndex;
    auto snapshot = std::make_unique<CurrentMeasurement>();
    snapshot->SetMeasurement(std::move(copy), modelName_, serialNumber_, timeText_);
    return snapshot;
}

bool CurrentMeasurement::RecordBlock(const FlickerAnalyser& source, std::string_view modelName,
                                     std::string_view serialNumber, std::chrono::system_clock::time_point now) {
    // Copies into the analyser already in place instead of replacing it. On failure nothing
    // changes, including measured_ and the strings.
    if (!analyser_ || !CopyAnalysed(source, *analyser_)) return false;
    modelName_ = modelName;
    serialNumber_ = serialNumber;
    timeText_ = MeasurementTimeText(now);
    measured_ = true;
    return true;
}

}  // namespace quavix
