/// @brief Speed of the FFT (and of FFTW alone), the FIR filter and a whole analysis pass.
#include "analysis/flicker_analyser.h"
#include "analysis/pstlm.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

std::vector<float> Light(std::size_t n, std::uint32_t rate) {
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0.0f, 0.002f);
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(1.2 + 0.3 * std::sin(2 * std::numbers::pi * 100.0 * i / rate)) + noise(rng);
    return x;
}

void BM_RunFft(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    auto fft = quavix::CreateFft(n);
    fft->SetFftRate(32768);
    const auto x = Light(n, 32768);
    for (auto _ : state) {
        fft->RunFft(x);
        benchmark::DoNotOptimize(fft->amplitude().data());
    }
}
BENCHMARK(BM_RunFft)->Arg(16384)->Arg(65536)->Arg(524288)->Unit(benchmark::kMillisecond);

// FFTW's own transform of the same block, planned the same way: the floor for BM_RunFft, which
// adds the amplitudes.
void BM_FftwReference(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    float* in = fftwf_alloc_real(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    const fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    const auto x = Light(n, 32768);
    std::copy(x.begin(), x.end(), in);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}
BENCHMARK(BM_FftwReference)->Arg(16384)->Arg(65536)->Arg(524288)->Unit(benchmark::kMillisecond);

void BM_ApplyFir(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    auto fir = quavix::CreateFir(100);
    fir->cutoffHz = 1000;
    fir->sampleRate = 32768;
    fir->DesignFir();
    const auto x = Light(n, 32768);
    std::vector<float> y(n);
    for (auto _ : state) {
        fir->ApplyFir(x, y);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));  // samples per second
}
BENCHMARK(BM_ApplyFir)->Arg(18432)->Arg(67584)->Arg(739328)->Unit(benchmark::kMillisecond);

void BM_Analyse(benchmark::State& state, std::uint32_t n, std::uint32_t rate, bool filterOn) {
    auto a = quavix::CreateAnalyser(n, rate, 100, 1000);
    const auto x = Light(a->capacity(), rate);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(x.begin(), x.end(), a->volts().begin());
        a->SetFilledCount(a->capacity());  // a fresh capture, as the sampler leaves it
        state.ResumeTiming();
        a->Analyse(filterOn);
        benchmark::DoNotOptimize(a->svm);
    }
}
BENCHMARK_CAPTURE(BM_Analyse, default, 16384, 32768, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analyse, pstlm, 737280, 4096, true)->Unit(benchmark::kMillisecond);

// The light of the PstLM tests through the flickermeter chain and the classifier.
void BM_ComputePstLM(benchmark::State& state, std::uint32_t rate, double seconds) {
    std::vector<float> x(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(1.5 + 0.0047 * std::sin(2 * std::numbers::pi * 8.8 * i / rate));
    for (auto _ : state) {
        const auto pst = quavix::ComputePstLM(x, rate);
        benchmark::DoNotOptimize(pst);
    }
    state.counters["pst"] = *quavix::ComputePstLM(x, rate);
}

// 180 s at 4096 Hz: 737280 samples by the binding set.
void BM_ComputePstLM(benchmark::State& state) { BM_ComputePstLM(state, 4096, 180); }
BENCHMARK(BM_ComputePstLM)->Unit(benchmark::kMillisecond);
// At the sampler's highest rate by the designed sections: the 20 s of settling and one second
// more, the shortest record that gives a value.
BENCHMARK_CAPTURE(BM_ComputePstLM, 102400, 102400, 21.0)->Unit(benchmark::kMillisecond);

}  // namespace
