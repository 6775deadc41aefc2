/// @brief Analyses a built-in 100 Hz light waveform and prints every flicker figure.
#include "analysis/flicker_analyser.h"

#include <cmath>
#include <cstdio>
#include <numbers>

int main() {
    constexpr std::uint32_t kSamples = 16384;
    constexpr std::uint32_t kRate = 32768;
    auto analyser = quavix::CreateAnalyser(kSamples, kRate, 100, 1000.0);
    if (!analyser) {
        std::fprintf(stderr, "quavix-demo: cannot create the analyser\n");
        return 1;
    }
    // 1.0 V with 0.5 V of 100 Hz ripple over the whole capacity, as a meter would deliver it.
    auto volts = analyser->volts();
    for (std::size_t i = 0; i < volts.size(); ++i)
        volts[i] = static_cast<float>(1.0 + 0.5 * std::sin(2.0 * std::numbers::pi * 100.0 * i / kRate));
    analyser->Analyse(false);

    const quavix::FlickerAnalyser& a = *analyser;
    std::printf("Waveform        1.0 V + 0.5 V sin(2π·100 Hz·t), %u samples at %u Hz\n", kSamples, kRate);
    std::printf("Frequency       %.4f Hz\n", a.fundamentalHz);
    std::printf("DC              %.6f V\n", a.dcVolts());
    std::printf("Average         %.6f V\n", a.meanVolts);
    std::printf("Min             %.6f V\n", a.minVolts);
    std::printf("Max             %.6f V\n", a.maxVolts);
    std::printf("Percent flicker %.4f %%\n", a.percentFlicker * 100);
    std::printf("Flicker index   %.6f\n", a.flickerIndex);
    std::printf("AC/DC           %.6f\n", a.acDcRatio);
    std::printf("Contrast        %.4f %% (%.4f dB)\n", a.contrast * 100, a.contrastDb);
    std::printf("RMS             %.4f %% (%.4f dB)\n", a.rmsRatio * 100, a.rmsDb);
    std::printf("VESA FMA        %.4f %%\n", a.fmaRatio * 100);
    std::printf("SVM             %.6f\n", a.svm);
    std::printf("JEITA           %.4f %% (%.4f dB)\n", a.jeitaRatio * 100, a.jeitaDb);
    std::printf("VESA            %.4f %% (%.4f dB)\n", a.vesaRatio * 100, a.vesaDb);
    return 0;
}
