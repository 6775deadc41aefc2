/// @brief Speed of the colour figures of one spectrum: chromaticity, CCT and Duv, CRI and TM-30.
#include "colour/colour_calculator.h"
#include "device/simulation/lamp_spectra.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The simulated meter's white LED at 1 nm over 360-830 nm.
void BM_ComputeColour(benchmark::State& state) {
    const auto calculator = quavix::CreateColourCalculator();
    const quavix::LampSamples led = quavix::DefaultLampSpectrum(360, 471);
    quavix::SpectrumBlock spectrum;
    spectrum.count = 471;
    spectrum.startNm = 360;
    spectrum.endNm = 830;
    spectrum.scale = 1;
    std::copy(led.begin(), led.end(), spectrum.samples.begin());
    quavix::ColourFigures figures;
    for (auto _ : state) {
        calculator->ComputeSpectrum(spectrum, figures);
        benchmark::DoNotOptimize(figures);
    }
    if (!figures.tm30) state.SkipWithError("the LED gave no TM-30 figures");
}
BENCHMARK(BM_ComputeColour)->Unit(benchmark::kMillisecond);

}  // namespace
