/// @brief Speed of reading a data file: the parse of a PstLM record's text held in memory.
#include "analysis/measurement_reader.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// The text of a PstLM capture as the program saves it: the header, 739328 rows of time and volts
// with six decimals, then the spectrum.
std::string PstLMText() {
    std::string text = "Model Name\tTX4-AX\r\nSerial Number\tSIM00001\r\nTime\t2026/12/13_10:00:00\r\n"
                       "Sample Number\t737280\r\nSample Frequency\t4096\r\ngain\t1\r\n\r\nTime(sec)\tVoltage\r\n";
    const auto number = [&](double value) {
        char digits[32];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6).ptr);
    };
    for (std::size_t i = 0; i < 739328; ++i) {
        number(static_cast<double>(i) / 4096);
        text += '\t';
        number(1.5 + 0.004725 * std::sin(2 * std::numbers::pi * 8.8 * static_cast<double>(i) / 4096));
        text += "\r\n";
    }
    text += "\r\nHz\tAmplitude\r\n";
    for (std::size_t k = 0; k < 262144; ++k) {
        number(static_cast<double>(k) / 128);
        text += "\t0.000000\r\n";
    }
    return text;
}

void BM_ReadDataFile(benchmark::State& state) {
    const std::string text = PstLMText();
    // The voltage column ends where the spectrum begins: that is what a read goes through.
    const std::size_t read = text.find("\r\n\r\nHz\tAmplitude");
    for (auto _ : state) {
        const quavix::FileMeasurement measurement = quavix::ReadMeasurementText(text, 100);
        benchmark::DoNotOptimize(measurement.volts.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(read));
    state.counters["rows"] = static_cast<double>(quavix::ReadMeasurementText(text, 100).volts.size());
}
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond);

}  // namespace
