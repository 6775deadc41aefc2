/// @brief The measurement the workspace shows: an analysed capture with its meter and time.
#pragma once

#include "analysis/flicker_analyser.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace quavix {

class CurrentMeasurement {
public:
    FlickerAnalyser* analyser() { return analyser_.get(); }
    const FlickerAnalyser* analyser() const { return analyser_.get(); }
    /// Replaces the measurement's analyser (settings changed, a file loaded, a PstLM run).
    void SetAnalyser(std::unique_ptr<FlickerAnalyser> analyser) { analyser_ = std::move(analyser); }

    const std::string& modelName() const { return modelName_; }
    const std::string& serialNumber() const { return serialNumber_; }
    const std::string& timeText() const { return timeText_; }

    /// Copies an analysed capture (figures, volts, filter output, spectrum) into the tank's
    /// analyser with the meter's identity and the local time of `now`. False, copying nothing,
    /// when the measurement's analyser is missing or made for other settings.
    bool RecordBlock(const FlickerAnalyser& source, std::string_view modelName, std::string_view serialNumber,
                     std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

private:
    std::unique_ptr<FlickerAnalyser> analyser_;
    std::string modelName_;
    std::string serialNumber_;
    std::string timeText_;
};

/// "YYYY/MM/DD_hh:nn:ss" in local time.
std::string MeasurementTimeText(std::chrono::system_clock::time_point when);

}  // namespace quavix
