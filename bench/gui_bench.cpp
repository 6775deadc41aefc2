/// @brief Speed of one capture step of the workspace: analysis, the three charts (drawn), the
/// frequency list and the figure rows, with the real widgets on Qt's offscreen platform.
#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "ui/prompter.h"
#include "workspace/option_tab.h"
#include "workspace/flicker_workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// Answers nothing: the step asks no questions while the meter works.
class SilentPrompter final : public quavix::Prompter {
public:
    void Tell(Kind, const QString&) override {}
    void ShowInformation(const QString&, const QString&) override {}
    bool AskYesNo(const QString&, const QString&) override { return false; }
    bool AskReplace(const QString&) override { return false; }
    QString AskOpenFile(const quavix::OpenQuestion&) override { return {}; }
    quavix::SaveAnswer AskSaveFile(const quavix::SaveQuestion&) override { return {}; }
};

// Never ticks: the benchmark hands the filled block over itself.
class IdleTimer final : public quavix::PacingTimer {
public:
    void Start(std::function<void()>) override {}
    void Stop() override {}
};

void BM_CaptureStep(benchmark::State& state, const char* samples, const char* rate, bool filterOn) {
    quavix::VirtualClock clock;
    quavix::SimulatedBridge bridge(clock);
    quavix::DeviceList devices(bridge, clock);
    SilentPrompter prompter;
    devices.Start(false, 300);
    bridge.Attach({});
    devices.MonitorPoll();
    quavix::FlickerWorkspace frame("Lumenkit Quavix 1.0.3.2", devices, prompter, std::make_unique<IdleTimer>());
    frame.resize(1024, 736);
    frame.show();
    frame.AttachDevice(devices.Head(), devices.SlotForSerial(devices.Head()->bridgeSerial));
    frame.optionTab->advancedSettingCheck->click();
    frame.optionTab->sampleCountCombo->setCurrentText(samples);
    frame.optionTab->sampleRateCombo->setCurrentText(rate);
    frame.optionTab->filterCheck->setChecked(filterOn);
    frame.StartStopClicked();

    quavix::FlickerAnalyser* block = frame.captureEngine().queues().GetFree();
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0f, 0.002f);
    std::vector<float> light(block->capacity());
    for (std::size_t i = 0; i < light.size(); ++i)
        light[i] = static_cast<float>(1.2 + 0.3 * std::sin(2 * std::numbers::pi * 100.0 * i / block->sampleRate())) +
                   noise(rng);
    for (auto _ : state) {
        std::copy(light.begin(), light.end(), block->volts().begin());
        frame.captureEngine().queues().PutFilled(block);
        frame.CaptureStep();
        for (QCustomPlot* chart : {frame.charts().timeWaveChart(), frame.charts().spectrumChart(), frame.charts().jeitaChart()})
            chart->replot(QCustomPlot::rpImmediateRefresh);
        block = frame.captureEngine().queues().GetFree();
    }
    frame.captureEngine().queues().PutFree(block);
}
BENCHMARK_CAPTURE(BM_CaptureStep, 65536_at_102400, "65536", "102400", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CaptureStep, 65536_at_102400_filtered, "65536", "102400", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CaptureStep, 16384_at_32768, "16384", "32768", false)->Unit(benchmark::kMillisecond);

// A PstLM capture on show (737280 samples at 4096 Hz, a spectrum of 262144 bins): its charts
// drawn again, as every capture step after the run or the file's load does, and painted.
void BM_RedrawPstLMCharts(benchmark::State& state) {
    quavix::VirtualClock clock;
    quavix::SimulatedBridge bridge(clock);
    quavix::DeviceList devices(bridge, clock);
    SilentPrompter prompter;
    quavix::FlickerWorkspace frame("Quavix", devices, prompter, std::make_unique<IdleTimer>());
    frame.resize(1024, 736);
    frame.show();
    auto analyser = quavix::CreateAnalyser(737280, 4096, 100, 1000);
    for (std::size_t i = 0; i < analyser->capacity(); ++i)
        analyser->volts()[i] = static_cast<float>(1.5 + 0.0047 * std::sin(2 * std::numbers::pi * 8.8 * i / 4096));
    analyser->Analyse(false);
    for (auto _ : state) {
        frame.RedrawCharts(*analyser);
        for (QCustomPlot* chart : {frame.charts().timeWaveChart(), frame.charts().spectrumChart(), frame.charts().jeitaChart()})
            chart->replot(QCustomPlot::rpImmediateRefresh);
    }
    state.counters["wavePoints"] = frame.charts().WavePointsDrawn();
}
BENCHMARK(BM_RedrawPstLMCharts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
