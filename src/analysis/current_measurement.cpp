/// @brief The measurement the workspace shows: an analysed capture with its meter and time.
#include "analysis/current_measurement.h"

#include <algorithm>
#include <ctime>

namespace quavix {

std::string MeasurementTimeText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d_%H:%M:%S", &local);
    return text;
}

bool CurrentMeasurement::RecordBlock(const FlickerAnalyser& source, std::string_view modelName,
                              std::string_view serialNumber, std::chrono::system_clock::time_point now) {
    FlickerAnalyser* a = analyser_.get();
    if (!a || a->sampleCount() != source.sampleCount() || a->sampleRate() != source.sampleRate() ||
        a->capacity() != source.capacity())
        return false;
    modelName_ = modelName;
    serialNumber_ = serialNumber;
    timeText_ = MeasurementTimeText(now);
    a->fundamentalHz = source.fundamentalHz;
    a->rmsRatio = source.rmsRatio;
    a->rmsDb = source.rmsDb;
    a->jeitaRatio = source.jeitaRatio;
    a->jeitaDb = source.jeitaDb;
    a->vesaDb = source.vesaDb;
    a->fmaRatio = source.fmaRatio;
    a->vesaRatio = source.vesaRatio;
    a->contrast = source.contrast;
    a->contrastDb = source.contrastDb;
    a->minVolts = source.minVolts;
    a->maxVolts = source.maxVolts;
    a->percentFlicker = source.percentFlicker;
    a->flickerIndex = source.flickerIndex;
    a->meanVolts = source.meanVolts;
    a->svm = source.svm;
    a->acDcRatio = source.acDcRatio;
    std::copy(source.volts().begin(), source.volts().end(), a->volts().begin());
    std::copy(source.filtered().begin(), source.filtered().end(), a->filtered().begin());
    a->spectrum().CopySpectrum(source.spectrum());
    return true;
}

}  // namespace quavix
