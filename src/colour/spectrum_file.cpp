/// @brief Spectrum files: "wavelength value" lines read into a spectrum block, and the CSV the
/// program writes.
#include "colour/spectrum_file.h"

#include "colour/spectrum_grid.h"
#include "common/read_regular_file.h"
#include "common/replace_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace quavix {

namespace {

// Evenly spaced within this share of the step: room for wavelengths printed with few decimals
// (a third of a nanometre as 380.33, 380.67, ...).
constexpr double kStepTolerance = 0.02;

// Runs of separators count as one, so "380,,0.5" and "380 ; 0.5" each give two fields.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

// The whole field must be consumed: "0.5nm" or an empty field gives nullopt, and std::from_chars
// also refuses a leading '+'.
std::optional<double> Number(std::string_view field) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// Up to three fields of a line, to tell two from more.
struct Fields {
    std::array<std::string_view, 3> text;
    int count = 0;
};

// Stops once it has three fields, which is enough to refuse a line with extra columns without
// splitting the rest.
Fields Split(std::string_view line) {
    Fields fields;
    std::size_t at = 0;
    while (fields.count < 3) {
        while (at < line.size() && IsSeparator(line[at])) ++at;
        if (at == line.size()) break;
        const std::size_t start = at;
        while (at < line.size() && !IsSeparator(line[at])) ++at;
        fields.text[static_cast<std::size_t>(fields.count++)] = line.substr(start, at - start);
    }
    return fields;
}

SpectrumReading Refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

std::string OnLine(int line, std::string_view what) { return "line " + std::to_string(line) + ": " + std::string(what); }

// Uses the general format with 9 significant digits, so whole wavelengths such as 380 print
// without a fraction.
std::string ShortNumber(double value) {
    std::array<char, 32> text;
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 9);
    return std::string(text.data(), written.ptr);
}

}  // namespace

SpectrumReading ParseSpectrumText(std::string_view text) {
    // A UTF-8 byte-order mark at the very start is dropped, so that the first field can parse as a
    // number or be taken as the header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<double> wavelengths, values;
    std::vector<int> lines;
    bool headerAllowed = true;
    for (int lineNumber = 1; !text.empty(); ++lineNumber) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // When the last line has no newline, npos consumes the rest of the text, so that line is
        // still read.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // The comment is cut before the carriage return is stripped. A '\r' left on "380 0.5\r"
        // would stick to the value, since it is not a separator, and make it fail to parse.
        line = line.substr(0, line.find('#'));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const Fields fields = Split(line);
        // Blank and comment-only lines are skipped and do not use up the one allowed header line.
        if (fields.count == 0) continue;
        const auto wavelength = Number(fields.text[0]);
        const auto value = fields.count > 1 ? Number(fields.text[1]) : std::nullopt;
        if (!wavelength || !value || fields.count != 2) {
            // Column names may head the numbers; anything else is a line this reader cannot place.
            if (headerAllowed && !wavelength) {
                headerAllowed = false;
                continue;
            }
            return Refused(OnLine(lineNumber, "expected a wavelength in nm and a value"));
        }
        // From the first accepted pair on, any line that cannot be read is refused.
        headerAllowed = false;
        if (!std::isfinite(*wavelength) || !std::isfinite(*value))
            return Refused(OnLine(lineNumber, "a number is not finite"));
        if (*wavelength <= 0.0) return Refused(OnLine(lineNumber, "a wavelength must be above 0 nm"));
        if (std::fabs(*value) > kMaxSpectrumValue) return Refused(OnLine(lineNumber, "the value is out of range"));
        if (!wavelengths.empty() && *wavelength <= wavelengths.back())
            return Refused(OnLine(lineNumber, "the wavelengths do not rise"));
        // Checked before pushing, so a file with exactly kCapacity wavelengths is accepted and the
        // next one is refused.
        if (wavelengths.size() == SpectrumBlock::kCapacity)
            return Refused("more than " + std::to_string(SpectrumBlock::kCapacity) + " wavelengths");
        wavelengths.push_back(*wavelength);
        values.push_back(*value);
        lines.push_back(lineNumber);
    }
    if (wavelengths.size() < 2) return Refused("fewer than two wavelengths");

    const std::size_t n = wavelengths.size();
    // The step comes from the ends, and each inner wavelength is compared with its expected place.
    // For 380, 380.33, 380.67, 381 the step is 1/3 nm, and each is off by about 0.0033, under
    // 0.02·(1/3) ≈ 0.0067.
    const double step = (wavelengths.back() - wavelengths.front()) / static_cast<double>(n - 1);
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (std::fabs(wavelengths[i] - (wavelengths.front() + static_cast<double>(i) * step)) > kStepTolerance * step)
            return Refused(OnLine(lines[i], "the wavelengths are not evenly spaced"));

    SpectrumBlock block;
    // The values are narrowed to float here. SpectrumProblem then applies the 5 nm step, the
    // 380-780 nm coverage and the finiteness rules to the narrowed block.
    block.count = static_cast<std::int32_t>(n);
    block.startNm = static_cast<float>(wavelengths.front());
    block.endNm = static_cast<float>(wavelengths.back());
    block.scale = 1.0f;
    for (std::size_t i = 0; i < n; ++i) block.samples[i] = static_cast<float>(values[i]);
    if (const std::string_view problem = SpectrumProblem(block); !problem.empty()) return Refused(std::string(problem));
    return {block, {}};
}

SpectrumReading ReadSpectrumFile(const std::filesystem::path& path) {
    // tooLarge is nonzero only when the file is over the bound, and it then holds the file's size
    // in bytes.
    const RegularFileBytes file = ReadRegularFile(path, kMaxSpectrumFileBytes);
    if (file.tooLarge)
        return Refused(path.string() + ": is " + std::to_string(file.tooLarge) + " bytes, more than the " +
                       std::to_string(kMaxSpectrumFileBytes) + " a spectrum file may have");
    if (!file.error.empty()) return Refused(path.string() + ": " + file.error);
    SpectrumReading reading = ParseSpectrumText(file.bytes);
    // The path is prefixed only when there is no spectrum, so an accepted reading keeps an empty
    // problem.
    if (!reading.spectrum) reading.problem = path.string() + ": " + reading.problem;
    return reading;
}

std::string SpectrumCsv(const SpectrumBlock& s) {
    std::string text = "wavelength_nm,value\n";
    // The count is clamped so that the loop never indexes outside samples; with one sample or none
    // the step is 0.
    const int count = std::clamp(s.count, 0, SpectrumBlock::kCapacity);
    const double step = count > 1 ? (static_cast<double>(s.endNm) - s.startNm) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i) {
        text += ShortNumber(s.startNm + i * step);
        text += ',';
        // Each sample is multiplied by the scale, so the file holds absolute values, and reading
        // it back gives a block with scale 1.
        text += ShortNumber(static_cast<double>(s.samples[static_cast<std::size_t>(i)]) * s.scale);
        text += '\n';
    }
    return text;
}

std::string WriteSpectrumFile(const std::filesystem::path& path, const SpectrumBlock& spectrum) {
    // Returns whatever ReplaceFileContents reports, which is empty when the write succeeded.
    return ReplaceFileContents(path, SpectrumCsv(spectrum));
}

}  // namespace quavix
