/// @brief Reading a measurement data file in one pass: header, identity and voltage column.
#pragma once

#include "analysis/flicker_analyser.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quavix {

struct DataFileHeader {
    std::uint32_t sampleCount;
    std::uint32_t sampleRate;
    int gainIndex;
};

/// A data file's measurement as read, or why the file was refused.
struct FileMeasurement {
    DataFileHeader header{};
    std::string modelName;     ///< the "Model Name" line's text; empty without one
    std::string serialNumber;  ///< the "Serial Number" line's text
    std::string timeText;      ///< the "Time" line's text
    /// The voltage column, at most the capacity of an analyser for the header; fewer rows than
    /// the header's sample count when the file ends early.
    std::vector<float> volts;
    std::string problem;  ///< e.g. "line 31: 1e+40 is not a voltage a sample can hold"; empty when read

    bool ok() const { return problem.empty(); }
};

/// Takes a data file a line at a time, as it is read, and keeps only what the measurement needs.
///
/// The header lines come before the voltage column, which starts on the line after the first
/// word "Votage" or "Voltage". "Sampling Number" (else "Sample Number") gives the sample count,
/// "Sampling Rate" (else "Sample Frequency") the sampling frequency, and the first "gain" line
/// after it the gain (1 to 4; anything else reads as gain 1); a line counts only when the text
/// after its key's TAB is a number. Rows are "time TAB voltage" and end at an empty line, a
/// line that starts with a TAB, the end of the file or the analyser's capacity. A file is
/// refused without the column, without a count and frequency an analyser can be made for, or
/// with a row whose voltage is not a number a sample can hold (a single-precision float).
class MeasurementReader {
public:
    /// `filterTaps` sizes the analyser the samples are meant for, and so the most rows taken.
    explicit MeasurementReader(std::uint32_t filterTaps) : taps_(filterTaps) {}

    /// The next line, without its LF (a CR before it is dropped). False once no more lines are
    /// wanted: the column has ended or the file is refused.
    bool Line(std::string_view line);
    /// The measurement of the lines taken so far.
    FileMeasurement Finish();

private:
    bool HeaderLine(std::string_view line);
    bool Row(std::string_view line);
    bool Refuse(std::string problem);

    std::uint32_t taps_;
    std::uint64_t lineNumber_ = 0;
    bool inColumn_ = false;
    bool done_ = false;
    std::size_t capacity_ = 0;
    // Header values as found: the first of each key, and the first gain after each rate line.
    struct Found {
        bool seen = false;
        double value = 0.0;
    };
    Found samplingNumber_, sampleNumber_, samplingRate_, sampleFrequency_;
    Found gainAfterSamplingRate_, gainAfterSampleFrequency_;
    FileMeasurement result_;
};

/// Reads a whole data file held in memory.
FileMeasurement ReadMeasurementText(std::string_view text, std::uint32_t filterTaps);

/// Puts a read measurement into an analyser made for its header: volts, gain and filled count.
/// False, changing nothing, when the analyser was made for another sample count or rate.
bool FillAnalyser(const FileMeasurement& measurement, FlickerAnalyser& analyser);

}  // namespace quavix
