/// @brief Reading a measurement data file in one pass: header, identity and voltage column.
#include "analysis/measurement_reader.h"

#include "analysis/data_file_text.h"
#include "analysis/limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quavix {

namespace {

// The UTF-8 byte order mark, removed only from the start of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Words are runs of characters between blanks.
bool HasWord(std::string_view line, std::string_view word) {
    // Every occurrence is tried, so an earlier one inside a longer word does not hide a later
    // whole one; "Time(sec)\tVoltage" matches "Voltage" at 10, after the TAB, while "Voltage(V)"
    // does not.
    for (std::size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        const bool startsWord = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t';
        const bool endsWord = end == line.size() || line[end] == ' ' || line[end] == '\t';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// A piece of outside text fit to stand in a message: short, and printable.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string shown;
    // Up to 40 characters are kept; each byte outside printable ASCII, including each byte of a
    // multibyte character, becomes '?', and an ellipsis marks cut text.
    for (const char c : text.substr(0, kLongest)) shown += c >= ' ' && c <= '~' ? c : '?';
    return "\"" + shown + (text.size() > kLongest ? "…\"" : "\"");
}

}  // namespace

// Prefixes the number of the line being read and stops the reader; returning false ends
// ReadMeasurementText's loop.
bool MeasurementReader::Refuse(std::string problem) {
    result_.problem = "line " + std::to_string(lineNumber_) + ": " + std::move(problem);
    done_ = true;
    return false;
}

bool MeasurementReader::Line(std::string_view line) {
    // After the column ended, the capacity was reached or a line was refused, every further line
    // is ignored.
    if (done_) return false;
    ++lineNumber_;
    if (lineNumber_ == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    // The caller splits at LF; removing a trailing CR reads both CR LF and LF files.
    if (line.ends_with('\r')) line.remove_suffix(1);
    return inColumn_ ? Row(line) : HeaderLine(line);
}

bool MeasurementReader::HeaderLine(std::string_view line) {
    // A line holding the word Votage or Voltage ends the header wherever it stands, and no further
    // header keys are read.
    if (HasWord(line, "Votage") || HasWord(line, "Voltage")) {
        // The column starts on the next line: the header is complete now.
        const Found& count = samplingNumber_.seen ? samplingNumber_ : sampleNumber_;
        const Found& rate = samplingRate_.seen ? samplingRate_ : sampleFrequency_;
        const Found& gain = samplingRate_.seen ? gainAfterSamplingRate_ : gainAfterSampleFrequency_;
        if (!count.seen || !rate.seen) return Refuse("the voltage column comes before the sample count and sampling frequency");
        // A file is outside input: only what an analyser can be built for is accepted, so that no
        // header can ask for buffers beyond the program's limits.
        const double samples = std::trunc(count.value);
        const double hertz = std::trunc(rate.value);
        // Fractions are dropped first, so 8192.9 samples counts as 8192.
        if (samples < SpectrumFft::kMinSampleCount || samples > kMaxSampleCount)
            return Refuse("the sample count must be from " + std::to_string(SpectrumFft::kMinSampleCount) + " to " +
                          std::to_string(kMaxSampleCount));
        // A frequency below 1 Hz after truncation, such as 0.5, is refused.
        if (hertz < 1.0 || hertz > std::numeric_limits<std::uint32_t>::max())
            return Refuse("the sampling frequency must be a whole number of hertz from 1 up");
        const double gainNumber = gain.seen ? std::trunc(gain.value) : 1.0;
        result_.header.sampleCount = static_cast<std::uint32_t>(samples);
        result_.header.sampleRate = static_cast<std::uint32_t>(hertz);
        // Gain numbers 1…4 become indices 0…3 (3 gives 2); a missing or other number gives 0.
        result_.header.gainIndex = gainNumber >= 1.0 && gainNumber <= 4.0 ? static_cast<int>(gainNumber) - 1 : 0;
        // The capacity matches an analyser's for this count and these taps, so the column is read
        // only as far as such an analyser can hold.
        capacity_ = SampleCapacity(result_.header.sampleCount, taps_, true);
        result_.volts.reserve(capacity_);
        inColumn_ = true;
        return true;
    }
    const std::size_t tab = line.find('\t');
    // A header line without a TAB carries no key and is skipped.
    if (tab == std::string_view::npos) return true;
    const std::string_view key = line.substr(0, tab);
    const std::string_view rest = line.substr(tab + 1);
    // A spreadsheet's row may end in the TAB of an empty column: it is no part of the text.
    std::string_view value = rest;
    while (value.ends_with('\t')) value.remove_suffix(1);
    for (auto [name, text] : {std::pair{"Model Name", &result_.modelName}, {"Serial Number", &result_.serialNumber},
                              {"Time", &result_.timeText}}) {
        // The first non-empty value of each identity key is kept; an empty value still lets a
        // later line fill it.
        if (key == name && text->empty()) *text = value;
    }
    // The number is read from the text after the first TAB, trailing TABs included.
    const auto number = ParseNumber(TokenAt(rest, 0));
    if (!number) return true;
    // Only the first value of each key is kept; a later duplicate changes nothing.
    const auto take = [&](Found& found) {
        if (!found.seen) found = {true, *number};
    };
    if (key == "Sampling Number") take(samplingNumber_);
    if (key == "Sample Number") take(sampleNumber_);
    if (key == "Sampling Rate") take(samplingRate_);
    if (key == "Sample Frequency") take(sampleFrequency_);
    // A gain line is taken only after its rate key was seen, so a gain before both is ignored.
    if (key == "gain") {
        if (samplingRate_.seen) take(gainAfterSamplingRate_);
        if (sampleFrequency_.seen) take(gainAfterSampleFrequency_);
    }
    return true;
}

bool MeasurementReader::Row(std::string_view line) {
    // A blank line or one starting with TAB, such as the blank line before the spectrum, ends the
    // column without a problem.
    if (line.empty() || line.front() == '\t') {
        done_ = true;
        return false;
    }
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return Refuse("a row without a voltage after its time");
    const std::string_view token = TokenAt(line, tab + 1);
    const auto value = ParseNumber(token);
    if (!value) return Refuse(Quoted(token) + " is not a voltage");
    // Checked before the conversion, which is undefined for a value a float cannot hold.
    if (!(std::abs(*value) <= std::numeric_limits<float>::max()))
        return Refuse(Quoted(token) + " is beyond the range of a voltage sample");
    result_.volts.push_back(static_cast<float>(*value));
    // Rows beyond the capacity are not read, and no problem is reported for them.
    done_ = result_.volts.size() == capacity_;
    return !done_;
}

FileMeasurement MeasurementReader::Finish() {
    // Each check applies only when no earlier problem was found, so the first reason is the one
    // reported.
    if (result_.ok() && !inColumn_) result_.problem = "no voltage column (a line with the word \"Voltage\")";
    if (result_.ok() && result_.volts.empty()) result_.problem = "the voltage column is empty";
    done_ = true;
    return std::move(result_);
}

FileMeasurement ReadMeasurementText(std::string_view text, std::uint32_t filterTaps) {
    MeasurementReader reader(filterTaps);
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline runs to the end of the text; a final newline adds no empty
        // line.
        const std::size_t lf = std::min(text.find('\n', at), text.size());
        if (!reader.Line(text.substr(at, lf - at))) break;
        at = lf + 1;
    }
    return reader.Finish();
}

bool FillAnalyser(const FileMeasurement& measurement, FlickerAnalyser& analyser) {
    // The analyser must be built for the header's count and frequency; its capacity, not the row
    // count, sizes the copy.
    if (analyser.sampleCount() != measurement.header.sampleCount ||
        analyser.sampleRate() != measurement.header.sampleRate)
        return false;
    const auto volts = analyser.volts();
    // Rows beyond the volts are dropped and the rest is zeroed; for example 8000 rows into 10240
    // volts leave 2240 zeros and a filled count of 8000.
    const std::size_t rows = std::min(measurement.volts.size(), volts.size());
    std::copy_n(measurement.volts.begin(), rows, volts.begin());
    std::fill(volts.begin() + static_cast<std::ptrdiff_t>(rows), volts.end(), 0.0f);
    analyser.SetFilledCount(static_cast<std::uint32_t>(rows));
    analyser.gainIndex = measurement.header.gainIndex;
    return true;
}

}  // namespace quavix
