/// @brief A simulated meter written as text.
#include "device/simulation/simulation_text.h"

#include "colour/spectrum_file.h"
#include "colour/spectrum_grid.h"
#include "common/text.h"
#include "device/simulation/lamp_spectra.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace quavix {

namespace {

constexpr std::uint16_t kShutterlessModel = 0xA3;
// Bounds of the text: no term has more numbers, and more waves than these make every simulated
// capture slow without showing anything new.
constexpr std::size_t kMaxNumbersPerTerm = 3;
constexpr std::size_t kMaxWaves = 64;  ///< sines and rectangles together

// The numbers of "a:b:c", all of them finite decimals, or none.
std::optional<std::vector<double>> Numbers(std::string_view text) {
    std::vector<double> values;
    for (;;) {
        if (values.size() == kMaxNumbersPerTerm) return std::nullopt;
        const std::size_t colon = text.find(':');
        const std::string_view part = TrimBlanks(text.substr(0, colon));
        double value = 0.0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc{} || end != part.data() + part.size() || !std::isfinite(value))
            return std::nullopt;
        values.push_back(value);
        if (colon == std::string_view::npos) return values;
        text.remove_prefix(colon + 1);
    }
}

// Adds one "name=values" term to the meter; false when it is not a term of the language.
bool AddTerm(std::string_view term, SimulatedMeterConfig& meter) {
    LightSource& light = meter.light;
    const std::size_t equals = term.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view name = TrimBlanks(term.substr(0, equals));
    const auto v = Numbers(term.substr(equals + 1));
    if (!v) return false;
    const bool roomForAWave = light.sines.size() + light.rects.size() < kMaxWaves;
    if (name == "dc" && v->size() == 1) {
        light.dcVolts = (*v)[0];
        return true;
    }
    if (name == "sine" && v->size() == 2 && (*v)[0] > 0.0 && roomForAWave) {
        light.sines.push_back({(*v)[0], (*v)[1]});
        return true;
    }
    if (name == "rect" && v->size() == 3 && (*v)[0] > 0.0 && (*v)[1] > 0.0 && (*v)[1] < 1.0 && roomForAWave) {
        light.rects.push_back({(*v)[0], (*v)[1], (*v)[2]});
        return true;
    }
    if (name == "noise" && v->size() == 1 && (*v)[0] >= 0.0) {
        light.noiseRmsVolts = (*v)[0];
        return true;
    }
    if (name == "unplug" && v->size() == 1 && (*v)[0] >= 0.0 && (*v)[0] < 1e6) {
        meter.unplugAfter = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>((*v)[0]));
        return true;
    }
    if (name == "shutter" && v->size() == 1 && ((*v)[0] == 0.0 || (*v)[0] == 1.0)) {
        // Without a shutter the meter is a TX4-A, whose sensor must be covered by hand.
        const bool fitted = (*v)[0] == 1.0;
        meter.shutterFitted = fitted;
        meter.modelCode = fitted ? SimulatedMeterConfig{}.modelCode : kShutterlessModel;
        return true;
    }
    return false;
}

// What the meter's spectrometer sees: a named lamp, or else a spectrum file, at the meter's own
// wavelengths. Empty when it could be read, otherwise why not.
std::string SetSpectrum(std::string_view lampOrFile, SimulatedMeterConfig& meter) {
    const double startNm = meter.wavelengthStartNm;
    const int count = meter.SpectrumPoints();
    NamedLamp lamp = NamedLampSpectrum(lampOrFile, startNm, count);
    if (lamp.named) {
        meter.spectrum = std::move(lamp.samples);
        return lamp.problem;
    }
    if (lampOrFile.empty()) return "no lamp or spectrum file named";
    const SpectrumReading file = ReadSpectrumFile(std::string(lampOrFile));
    if (!file.spectrum) return file.problem;
    meter.spectrum.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        meter.spectrum[static_cast<std::size_t>(i)] = static_cast<float>(SpectrumValueAt(*file.spectrum, startNm + i));
    return {};
}

}  // namespace

ParsedSimulation ParseSimulation(std::string_view spec) {
    SimulatedMeterConfig meter;
    if (TrimBlanks(spec).empty()) {
        meter.light.sines.push_back({100.0, 0.02});
        return {meter, {}};
    }
    while (!spec.empty()) {
        const std::size_t semicolon = spec.find(';');
        const std::string_view term = TrimBlanks(spec.substr(0, semicolon));
        const std::size_t equals = term.find('=');
        if (equals != std::string_view::npos && TrimBlanks(term.substr(0, equals)) == "spectrum") {
            const std::string problem = SetSpectrum(TrimBlanks(term.substr(equals + 1)), meter);
            if (!problem.empty()) return {std::nullopt, std::string(term), problem};
        } else if (!term.empty() && !AddTerm(term, meter)) {
            return {std::nullopt, std::string(term), {}};
        }
        spec = semicolon == std::string_view::npos ? std::string_view{} : spec.substr(semicolon + 1);
    }
    return {meter, {}};
}

}  // namespace quavix
