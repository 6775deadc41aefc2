/// @brief The tab-separated data file a measurement is saved to and read from.
#include "analysis/measurement_file.h"

#include "analysis/data_file_text.h"
#include "analysis/limits.h"
#include "common/replace_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace quavix {

namespace {

// Every line of the file ends with CR LF; columns are separated by one TAB.
class FileText {
public:
    void Line(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }
    void Line(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += '\t';
        Line(value);
    }
    void Line(std::string_view key, double value) { Line(key, Number(value)); }
    void Line(std::string_view key, std::int64_t value) { Line(key, std::to_string(value)); }
    void Row(double left, double right) {
        out_ += Number(left);
        out_ += '\t';
        Line(Number(right));
    }
    const std::string& str() const { return out_; }

private:
    // The format "0.000000": at least one integer digit, six decimals, no thousands separators,
    // and a decimal point whatever the program's locale. Room for the widest double.
    static std::string Number(double value) {
        std::array<char, 400> text;
        const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 6);
        return std::string(text.data(), written.ptr);
    }
    std::string out_;
};

}  // namespace

SaveResult SaveMeasurementFile(const CurrentMeasurement& measurement, const std::filesystem::path& path) {
    const FlickerAnalyser* a = measurement.analyser();
    if (!a) return {"there is no measurement"};
    FileText f;
    f.Line("Model Name", measurement.modelName());
    f.Line("Serial Number", measurement.serialNumber());
    f.Line("Time", measurement.timeText());
    f.Line("Sample Number", std::int64_t{a->sampleCount()});
    f.Line("Sample Frequency", std::int64_t{a->sampleRate()});
    f.Line("Frequnecy", a->fundamentalHz);
    f.Line("RMS %", a->rmsRatio * 100.0);
    f.Line("RMS dB", a->rmsDb);
    f.Line("JEITA %", a->jeitaRatio * 100.0);
    f.Line("JEITA dB", a->jeitaDb);
    f.Line("VESA FMA", a->fmaRatio * 100.0);
    f.Line("VESA %", a->vesaRatio * 100.0);
    f.Line("VESA dB", a->vesaDb);
    f.Line("DC", a->dcVolts());
    f.Line("contrast", a->contrast * 100.0);
    f.Line("contrast dB", a->contrastDb);
    f.Line("Min", a->minVolts);
    f.Line("Max", a->maxVolts);
    f.Line("Max-Min", a->maxVolts - a->minVolts);
    f.Line("Percentage(IES)", a->percentFlicker * 100.0);
    f.Line("Index(IES)", a->flickerIndex);
    f.Line("Average", a->meanVolts);
    f.Line("SVM", a->svm);
    f.Line("AC/DC", a->acDcRatio);
    f.Line("gain", std::int64_t{a->gainIndex} + 1);
    f.Line("");
    f.Line("Time(sec)", "Voltage");
    const auto volts = a->volts();
    for (std::size_t i = 0; i < volts.size(); ++i) f.Row(static_cast<double>(i) / a->sampleRate(), volts[i]);
    f.Line("");
    f.Line("Hz", "Amplitude");
    const SpectrumFft& s = a->spectrum();
    for (std::uint32_t k = 0; k < s.fftSize() / 2; ++k) f.Row(s.frequencyAxis()[k], s.amplitude()[k]);
    return {ReplaceFileContents(path, f.str())};
}

std::optional<DataFileHeader> ReadMeasurementHeader(std::string_view text) {
    auto count = FindKey(text, 0, "Sampling Number");
    if (!count) count = FindKey(text, 0, "Sample Number");
    auto rate = FindKey(text, 0, "Sampling Rate");
    if (!rate) rate = FindKey(text, 0, "Sample Frequency");
    if (!count || !rate) return std::nullopt;
    // A file is outside input: only what an analyser can be built for is accepted, so that no
    // header can ask for buffers beyond the program's limits.
    const double samples = std::trunc(count->value);
    const double hertz = std::trunc(rate->value);
    if (samples < SpectrumFft::kMinSampleCount || samples > kMaxSampleCount || hertz < 1.0 ||
        hertz > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    // Gains 1 to 4; any other value reads as gain 1.
    const auto gain = FindKey(text, rate->nextLine, "gain");
    const double gainNumber = gain ? std::trunc(gain->value) : 1.0;
    const int gainIndex = gainNumber >= 1.0 && gainNumber <= 4.0 ? static_cast<int>(gainNumber) - 1 : 0;
    return DataFileHeader{static_cast<std::uint32_t>(samples), static_cast<std::uint32_t>(hertz), gainIndex};
}

void ReadMeasurementVoltages(std::string_view text, FlickerAnalyser& analyser) {
    // The rows start on the line after the first token "Votage" (or else "Voltage"); without
    // either, at the start of the text.
    auto heading = FindToken(text, "Votage");
    if (!heading) heading = FindToken(text, "Voltage");
    std::size_t row = 0;
    if (heading) {
        const std::size_t lf = text.find('\n', *heading);
        row = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    const auto volts = analyser.volts();
    for (std::size_t i = 0; i < volts.size() && row < text.size(); ++i) {
        const std::size_t lf = text.find('\n', row);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(row, end - row);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '\t') break;
        const std::size_t tab = line.find('\t');
        const std::string_view value = tab == std::string_view::npos ? std::string_view{} : TokenAt(line, tab + 1);
        volts[i] = static_cast<float>(ParseNumber(value).value_or(0.0));
        row = lf == std::string_view::npos ? text.size() : lf + 1;
    }
}

}  // namespace quavix
