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
    /// Whether the analyser holds a measurement: a recorded capture, a loaded file, a PstLM run.
    bool measured() const { return measured_; }
    /// Replaces the analyser by an empty one for new settings: nothing is measured until the next
    /// RecordBlock.
    void SetAnalyser(std::unique_ptr<FlickerAnalyser> analyser);
    /// Puts an analysed measurement in place (a file loaded, a PstLM run) with the meter it was
    /// taken with and when.
    void SetMeasurement(std::unique_ptr<FlickerAnalyser> analysed, std::string_view modelName,
                        std::string_view serialNumber, std::string_view timeText);
    /// A copy that later captures leave alone (a report composed from it, say); null without a
    /// measurement or without the memory for it.
    std::unique_ptr<CurrentMeasurement> Snapshot() const;

    const std::string& modelName() const { return modelName_; }
    const std::string& serialNumber() const { return serialNumber_; }
    const std::string& timeText() const { return timeText_; }

    /// Copies an analysed capture (figures, sample counts, volts, filter output, spectrum) into the
    /// tank's analyser with the meter's identity and the local time of `now`. False, copying
    /// nothing, when the measurement's analyser is missing or made for other settings.
    bool RecordBlock(const FlickerAnalyser& source, std::string_view modelName, std::string_view serialNumber,
                     std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

private:
    std::unique_ptr<FlickerAnalyser> analyser_;
    bool measured_ = false;
    std::string modelName_;
    std::string serialNumber_;
    std::string timeText_;
};

/// "YYYY/MM/DD_hh:nn:ss" in local time.
std::string MeasurementTimeText(std::chrono::system_clock::time_point when);

}  // namespace quavix
