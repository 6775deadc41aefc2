/// @brief The tab-separated data file a measurement is saved to and read from.
#include "analysis/measurement_file.h"

#include "common/replace_file.h"

#include <array>
#include <charconv>

namespace quavix {

namespace {

// Every line of the file ends with CR LF; columns are separated by one TAB.
class FileText {
public:
    // Appends the text and a CR LF; an empty text writes a blank line.
    void Line(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }
    // Writes the key, one TAB, then the value and CR LF.
    void Line(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += '\t';
        Line(value);
    }
    void Line(std::string_view key, double value) { Line(key, Number(value)); }
    // Whole numbers are written without decimals, so "Sample Number" reads as for example 8192.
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
        // The fixed form of the largest double has 309 integer digits plus sign, point and six
        // decimals, so 400 characters always suffice; 0.5 becomes "0.500000" and 1e-7 becomes
        // "0.000000".
        std::array<char, 400> text;
        const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 6);
        return std::string(text.data(), written.ptr);
    }
    std::string out_;
};

}  // namespace

// Nothing is written when there is no analyser or the measurement is not marked measured.
SaveResult SaveMeasurementFile(const CurrentMeasurement& measurement, const std::filesystem::path& path) {
    const FlickerAnalyser* a = measurement.analyser();
    if (!a || !measurement.measured()) return {"there is no measurement"};
    FileText f;
    f.Line("Model Name", measurement.modelName());
    f.Line("Serial Number", measurement.serialNumber());
    f.Line("Time", measurement.timeText());
    f.Line("Sample Number", std::int64_t{a->sampleCount()});
    f.Line("Sample Frequency", std::int64_t{a->sampleRate()});
    f.Line("Frequnecy", a->fundamentalHz);
    // Ratios are written as percentages, except AC/DC, which stays a plain fraction.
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
    // The gain is written counting from 1; the reader maps 1…4 back to indices 0…3.
    f.Line("gain", std::int64_t{a->gainIndex} + 1);
    f.Line("");
    f.Line("Time(sec)", "Voltage");
    // Only the measured signal is written; with 81920 Hz the row of sample 8192 has time 0.100000.
    const auto volts = a->volts().first(a->signalCount());
    for (std::size_t i = 0; i < volts.size(); ++i) f.Row(static_cast<double>(i) / a->sampleRate(), volts[i]);
    f.Line("");
    // The blank line above ends the voltage column for the reader, which stops at an empty line.
    f.Line("Hz", "Amplitude");
    const SpectrumFft& s = a->spectrum();
    // Half the FFT size is written: bins 0 up to fftSize/2 − 1, with their frequencies.
    for (std::uint32_t k = 0; k < s.fftSize() / 2; ++k) f.Row(s.frequencyAxis()[k], s.amplitude()[k]);
    // The returned message becomes problem; an empty one means the file now holds the new content.
    return {ReplaceFileContents(path, f.str())};
}

}  // namespace quavix
