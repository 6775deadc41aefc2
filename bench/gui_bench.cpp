/// @brief Speed of one capture step of the workspace: analysis, the three charts (drawn), the
/// frequency list and the figure rows, with the real widgets on Qt's offscreen platform; and what
/// recording a series adds to it.
#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "series/series_table.h"
#include "ui/prompter.h"
#include "workspace/option_tab.h"
#include "workspace/flicker_workspace.h"
#include "workspace/series_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <chrono>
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

// A workspace on the screen, capturing from a simulated meter with `samples` at `rate`; the
// benchmark hands the filled blocks over itself. `painted`: the window is exposed, so that the
// widgets a step changes are painted when the events are processed, as in the program.
class CapturingWorkspace {
public:
    CapturingWorkspace(const char* samples, const char* rate, bool filterOn, bool painted = false) {
        devices_.Start(false, 300);
        bridge_.Attach({});
        devices_.MonitorPoll();
        frame_ = std::make_unique<quavix::FlickerWorkspace>("Lumenkit Quavix 1.0.3.2", devices_, prompter_,
                                                            std::make_unique<IdleTimer>());
        quavix::FlickerWorkspace& frame = *frame_;
        frame.resize(1024, 736);
        frame.show();
        if (painted) QApplication::processEvents();
        frame.AttachDevice(devices_.Head(), devices_.SlotForSerial(devices_.Head()->bridgeSerial));
        frame.optionTab->advancedSettingCheck->click();
        frame.optionTab->sampleCountCombo->setCurrentText(samples);
        frame.optionTab->sampleRateCombo->setCurrentText(rate);
        frame.optionTab->filterCheck->setChecked(filterOn);
        frame.StartStopClicked();
        block_ = frame.captureEngine().queues().GetFree();
        std::mt19937 rng(3);
        std::normal_distribution<float> noise(0.0f, 0.002f);
        light_.resize(block_->capacity());
        for (std::size_t i = 0; i < light_.size(); ++i)
            light_[i] =
                static_cast<float>(1.2 + 0.3 * std::sin(2 * std::numbers::pi * 100.0 * i / block_->sampleRate())) +
                noise(rng);
    }
    ~CapturingWorkspace() { frame_->captureEngine().queues().PutFree(block_); }

    quavix::FlickerWorkspace& frame() { return *frame_; }

    /// One capture step: the block analysed and shown, the charts drawn.
    void Step() {
        quavix::FlickerWorkspace& frame = *frame_;
        std::copy(light_.begin(), light_.end(), block_->volts().begin());
        frame.captureEngine().queues().PutFilled(block_);
        frame.CaptureStep();
        quavix::FlickerCharts& charts = frame.charts();
        for (QCustomPlot* chart : {charts.timeWaveChart(), charts.spectrumChart(), charts.jeitaChart()})
            chart->replot(QCustomPlot::rpImmediateRefresh);
        block_ = frame.captureEngine().queues().GetFree();
    }
    /// `rows` rows of the measurement on show in the series, and its tab on show or not.
    void FillSeries(std::size_t rows, bool onShow) {
        quavix::FlickerWorkspace& frame = *frame_;
        frame.controlPages->setCurrentIndex(0);
        auto* pages = frame.findChild<QTabWidget*>("basicPages");
        pages->setCurrentIndex(onShow ? pages->indexOf(frame.seriesPanel) : 0);
        Step();
        frame.seriesPanel->labelEdit->setText("dim 40 %");
        for (std::size_t i = 0; i < rows; ++i) frame.seriesPanel->AddCurrentClicked();
        QApplication::processEvents();
    }

private:
    quavix::VirtualClock clock_;
    quavix::SimulatedBridge bridge_{clock_};
    quavix::DeviceList devices_{bridge_, clock_};
    SilentPrompter prompter_;
    std::unique_ptr<quavix::FlickerWorkspace> frame_;  // goes before the meters
    quavix::FlickerAnalyser* block_ = nullptr;
    std::vector<float> light_;
};

void BM_CaptureStep(benchmark::State& state, const char* samples, const char* rate, bool filterOn) {
    CapturingWorkspace workspace(samples, rate, filterOn);
    for (auto _ : state) workspace.Step();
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

// The capture step with a series of 100 000 rows, with the Series tab on show or the View tab,
// and what the step changed painted as the event loop paints it: each iteration times a step
// without recording and one recording (a row per step), so that the machine's drift falls on
// both alike, the one first in one iteration and the other in the next (the second step of two
// runs faster, the engine's blocks taking turns). Counters: the step's time, and what recording
// adds to it (both in ms).
void BM_CaptureStepWithSeries(benchmark::State& state, bool seriesOnShow) {
    using Clock = std::chrono::steady_clock;
    CapturingWorkspace workspace("16384", "32768", false, true);
    workspace.FillSeries(100000, seriesOnShow);
    QAction& record = *workspace.frame().actions().recordSeries;
    Clock::duration without{};
    Clock::duration with{};
    bool recordingFirst = false;
    for (auto _ : state) {
        recordingFirst = !recordingFirst;
        for (const bool recording : {recordingFirst, !recordingFirst}) {
            state.PauseTiming();
            record.setChecked(recording);
            QApplication::processEvents();  // the Record button's new look
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            workspace.Step();
            QApplication::processEvents();
            (recording ? with : without) += Clock::now() - start;
        }
    }
    const auto milliseconds = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["stepMs"] = milliseconds(without);
    state.counters["recordingMs"] = milliseconds(with) - milliseconds(without);
    state.counters["rows"] = static_cast<double>(workspace.frame().seriesPanel->table().size());
}
// Some fifty pairs: the difference is then known to a tenth of a millisecond (the steps of two
// timed without recording differ by ±0.05 ms).
BENCHMARK_CAPTURE(BM_CaptureStepWithSeries, 16384_at_32768_series_shown, true)
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CaptureStepWithSeries, 16384_at_32768_view_shown, false)
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

// A recorded row alone as a step adds it to a series of `rows` rows (made from the measurement on
// show, the table and the trend told), on the Series tab: without painting, and painted as the
// event loop paints it (the trend redrawn, the table moved up by a row).
void BM_SeriesRow(benchmark::State& state, bool painted) {
    CapturingWorkspace workspace("16384", "32768", false, true);
    workspace.FillSeries(static_cast<std::size_t>(state.range(0)), true);
    workspace.frame().actions().recordSeries->setChecked(true);
    const quavix::FlickerAnalyser& shown = *workspace.frame().tank().analyser();
    for (auto _ : state) {
        workspace.frame().seriesPanel->CaptureShown(shown);
        if (painted) QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_SeriesRow, made, false)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SeriesRow, painted, true)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
