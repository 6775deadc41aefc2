/// @brief The measurement the workspace shows: an analysed capture with its meter and time, and
/// the tab-separated data file it is saved to and read from.
#pragma once

#include "analysis/flicker_analyser.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quavix {

struct DataFileHeader {
    std::uint32_t sampleCount;
    std::uint32_t sampleRate;
    int gainIndex;
};

class TFlkTankMgr {
public:
    FlickerAnalyser* analyser() { return analyser_.get(); }
    const FlickerAnalyser* analyser() const { return analyser_.get(); }
    /// Replaces the tank's analyser (settings changed, a file loaded, a PstLM run).
    void SetAnalyser(std::unique_ptr<FlickerAnalyser> analyser) { analyser_ = std::move(analyser); }

    const std::string& modelName() const { return modelName_; }
    const std::string& serialNumber() const { return serialNumber_; }
    const std::string& timeText() const { return timeText_; }

    /// Copies an analysed capture (figures, volts, filter output, spectrum) into the tank's
    /// analyser with the meter's identity and the local time of `now`. False, copying nothing,
    /// when the tank's analyser is missing or made for other settings.
    bool RecordBlock(const FlickerAnalyser& source, std::string_view modelName, std::string_view serialNumber,
                     std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
    /// Writes the data file; false, writing nothing, when there is no analyser or the file cannot
    /// be created.
    bool SaveText(const std::filesystem::path& path) const;
    /// Sample count, sampling frequency and gain index of a whole data file; none when the count
    /// or the frequency is missing or outside what an analyser can be built for.
    static std::optional<DataFileHeader> ReadHeader(std::string_view text);
    /// Reads the voltage column into the analyser's volts, up to its capacity; false when the tank
    /// has no analyser.
    bool ReadVoltages(std::string_view text);

private:
    std::unique_ptr<FlickerAnalyser> analyser_;
    std::string modelName_;
    std::string serialNumber_;
    std::string timeText_;
};

/// "YYYY/MM/DD_hh:nn:ss" in local time.
std::string TankTimeText(std::chrono::system_clock::time_point when);

}  // namespace quavix
