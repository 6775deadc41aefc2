/// @brief The measurement workspace: settings, continuous capture and chart views.
#include "workspace/flicker_workspace.h"

#include "colorimetry/illuminance_text.h"
#include "compliance/measurement_warnings.h"
#include "config/flicker_columns.h"
#include "config/ini_file.h"
#include "device/view/device_status_view.h"
#include "workspace/colour_tab.h"
#include "workspace/dark_calibration.h"
#include "workspace/figure_choice_dialog.h"
#include "ui/figure_text.h"
#include "workspace/frequency_list.h"
#include "workspace/illuminance_reading.h"
#include "workspace/measurement_exchange.h"
#include "workspace/option_tab.h"
#include "workspace/pstlm_tab.h"
#include "workspace/series_panel.h"
#include "workspace/meter_messages.h"
#include "workspace/verdict_panel.h"
#include "ui/notice_banner.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <qcustomplot.h>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace quavix {

namespace {

// With the filter on, the time wave starts this many samples into the filter's output, since
// RedrawCharts passes it to DrawTimeWave as the length to skip.
constexpr int kFilterLength = 100;

}  // namespace

// The order of steps matters: captureTimer must exist before ApplySettings sets its interval, the
// layout must be built before ApplySettings and LoadFigureNames read and fill its widgets, and the
// timer starts only after the helpers exist.
FlickerWorkspace::FlickerWorkspace(const QString& title, DeviceList& devices, Prompter& prompter, std::unique_ptr<PacingTimer> pacer,
                     QWidget* parent)
    : QWidget(parent), devices_(devices), prompter_(prompter), actions_(this) {
    setObjectName("fFlicker");
    // The capture lambda passes the address of the engine's cancel flag, so a stop can cancel a
    // capture already under way.
    captureEngine_ = CreateCaptureEngine(
        [&devices](int slot, bool autoGain, int gain, FlickerAnalyser& block, const std::atomic<bool>& cancel) {
            return devices.CaptureFlicker(slot, autoGain, gain, block, &cancel);
        },
        std::move(pacer));
    charts_ = std::make_unique<FlickerCharts>(this);
    // The dialog stays hidden until EditFigureChoiceClicked runs it modally.
    figureChoiceDialog = new FigureChoiceDialog(prompter_, this);
    figureChoiceDialog->hide();

    // The banner runs above the charts, which give it room; the control column keeps its height.
    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    auto* chartColumn = new QVBoxLayout;
    banner = new NoticeBanner;
    chartColumn->addWidget(banner);
    chartPages = new QStackedWidget;
    chartPages->addWidget(BuildChartArea());
    chartColumn->addWidget(chartPages, 1);
    split->addLayout(chartColumn, 1);
    split->addWidget(BuildControlColumn(title));
    // The shortcuts work in the workspace alone too; the main window's menus hold the same actions.
    addActions({actions_.open, actions_.saveAs, actions_.exportReport, actions_.startStop, actions_.cancelPstLm});

    captureTimer = new QTimer(this);
    connect(captureTimer, &QTimer::timeout, this, [this] { CaptureTimerTick(); });
    ResetFrequencyList(*frequencyList);
    LoadFigureNames();
    // With no analyser yet, every shown row reads "0.0000".
    LayoutFigureRows(nullptr);
    // The tank starts with an analyser for the settings on show, so FrequencyRangeClicked and
    // EditFigureChoiceClicked have something to redraw from before any capture.
    tank_.SetAnalyser(ApplySettings());
    darkCalibration_ = std::make_unique<DarkCalibration>(*this, devices_, prompter_);
    illuminanceReading_ = std::make_unique<IlluminanceReading>(*this, devices_, prompter_);
    // The Colour tab comes first: a PstLM run disables its Measure button with the others.
    colourTab_ = std::make_unique<ColourTab>(*this, devices_, prompter_);
    pstLmTab_ = std::make_unique<PstLmTab>(*this, devices_, prompter_);
    measurementExchange_ = std::make_unique<MeasurementExchange>(*this, prompter_);
    // Ticks do nothing until a meter is attached and a series is on: CaptureTimerTick checks both.
    captureTimer->start();
}

FlickerWorkspace::~FlickerWorkspace() {
    // The worker captures into the frame's blocks: it ends (with the engine) before they go.
    captureEngine_.reset();
}

// ---- Settings ---------------------------------------------------------------------------------

std::optional<int> FlickerWorkspace::WholeNumber(const QLineEdit& edit) {
    // Surrounding spaces are trimmed, so " 12 " gives 12, while "12.5" or "" gives a refusal that
    // names the edit by its accessible name. Every caller stops on nullopt.
    bool ok = false;
    const int value = edit.text().trimmed().toInt(&ok);
    if (!ok) prompter_.ShowRefusal(QString("%1: '%2' is not a whole number.").arg(edit.accessibleName(), edit.text()));
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> FlickerWorkspace::RealNumber(const QLineEdit& edit) {
    // The same rule as WholeNumber, for real numbers such as "0.25".
    bool ok = false;
    const double value = edit.text().trimmed().toDouble(&ok);
    if (!ok) prompter_.ShowRefusal(QString("%1: '%2' is not a number.").arg(edit.accessibleName(), edit.text()));
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::unique_ptr<FlickerAnalyser> FlickerWorkspace::ApplySettings() {
    // The combos' texts are read as numbers, and the results are kept in settings_ for
    // StartCapture and CaptureStep.
    settings_.sampleRate = optionTab->sampleRateCombo->currentText().toUInt();
    settings_.sampleCount = optionTab->sampleCountCombo->currentText().toUInt();
    auto analyser = ApplySettingsFor(settings_.sampleRate, settings_.sampleCount);
    if (!analyser) return nullptr;
    // The sampler of a meter gets its block at each capture and keeps no reference to it; only
    // the manual gain is handed over, and only while no series uses the sampler.
    if (!settings_.autoGain && device_ && !captureEngine_->running()) device_->sampler.gainIndex = settings_.gainIndex;
    // The interval is the capture's whole seconds plus one second. For example, a capacity of
    // 65536 at 16384 Hz gives 4 s and a 5000 ms interval, so each tick comes after a full block
    // can have been captured.
    const auto seconds = static_cast<int>(analyser->capacity() / settings_.sampleRate);
    captureTimer->setInterval(seconds * 1000 + 1000);
    return analyser;
}

std::unique_ptr<FlickerAnalyser> FlickerWorkspace::ApplySettingsFor(std::uint32_t sampleRate, std::uint32_t sampleCount) {
    // The gain combo counts from 1, and the meter's index counts from 0. gainLabel adds the 1
    // back.
    settings_.gainIndex = optionTab->gainCombo->currentText().toInt() - 1;
    settings_.firEnabled = optionTab->filterCheck->isChecked();
    settings_.autoGain = optionTab->autoGainCheck->isChecked();
    settings_.filterLength = kFilterLength;
    // The cutoff must parse even with the filter off, but its range is checked only when the
    // filter is on.
    const auto cutoff = WholeNumber(*optionTab->cutoffEdit);
    if (!cutoff) return nullptr;
    // A low-pass has its edge above 0 and below half the sampling frequency; anywhere else the
    // filter would flatten or invert the wave.
    if (settings_.firEnabled && (*cutoff <= 0 || 2.0 * *cutoff >= sampleRate)) {
        prompter_.ShowRefusal(QString("%1: %2 Hz is outside the range a low-pass can have at %3 Hz sampling: "
                                      "from 1 to %4 Hz.")
                                  .arg(optionTab->cutoffEdit->accessibleName())
                                  .arg(*cutoff)
                                  .arg(sampleRate)
                                  .arg((sampleRate - 1) / 2));
        return nullptr;
    }
    settings_.firCutoff = *cutoff;
    UpdateInfoLabels(sampleRate, sampleCount);
    auto analyser = CreateAnalyser(sampleCount, sampleRate, settings_.filterLength, settings_.firCutoff);
    if (!analyser) return nullptr;
    // ShowFrequencyRange writes the edits that ClampDisplayRange then reads back, so these two
    // calls must stay in this order.
    ShowFrequencyRange(sampleRate);
    ClampDisplayRange(analyser.get());
    return analyser;
}

void FlickerWorkspace::UpdateInfoLabels(std::uint32_t sampleRate, std::uint32_t sampleCount) {
    const double rate = sampleRate;
    sampleRateLabel->setText(QString("Sample Rate : %1 Hz").arg(sampleRate));
    // For example, 1000 Hz and 2048 samples give 0.001 sec and 1000/2048 ≈ 0.48828 Hz.
    timeResolutionLabel->setText("Time Resolution : " + FormatTrimmed(1.0 / rate, 5) + " sec");
    frequencyResolutionLabel->setText("Frequency Resolution : " + FormatTrimmed(rate / sampleCount, 5) + " Hz");
}

void FlickerWorkspace::ShowFrequencyRange(std::uint32_t sampleRate) {
    const auto half = static_cast<int>(sampleRate / 2);
    // Only the high end is checked. For example, a user range of 1~600 at 1000 Hz sampling (half
    // 500) is dropped, and the edits then show 1 and 500.
    if (userFrequencyRange_ && userFrequencyRange_->second > half) {
        SayInPassing(QString("The frequency range %1 ~ %2 Hz lies beyond %3 Hz sampling: the whole spectrum is shown.")
                         .arg(userFrequencyRange_->first)
                         .arg(userFrequencyRange_->second)
                         .arg(sampleRate));
        userFrequencyRange_.reset();
    }
    const auto [low, high] = userFrequencyRange_.value_or(std::pair(1, half));
    lowFrequencyEdit->setText(QString::number(low));
    highFrequencyEdit->setText(QString::number(high));
}

void FlickerWorkspace::ClampDisplayRange(const FlickerAnalyser* analyser) {
    if (!analyser) return;
    // The low end is taken as entered. Only the high end is cut to half the analyser's rate, both
    // in the edit and in the range used.
    const auto low = WholeNumber(*lowFrequencyEdit);
    const auto high = WholeNumber(*highFrequencyEdit);
    if (!low || !high) return;
    const auto half = static_cast<int>(analyser->spectrum().sampleRate() / 2);
    if (half < *high) highFrequencyEdit->setText(QString::number(half));
    SetDisplayRange(*low, std::min(*high, half));
}

void FlickerWorkspace::SetDisplayRange(int low, int high) {
    // The axis default is set only when the range changes, so re-applying the same range keeps the
    // user's own choice of axis.
    const bool changed = low != displayLow_ || high != displayHigh_;
    displayLow_ = low;
    displayHigh_ = high;
    // A new range brings its own default axis: logarithmic when it spans more than two decades.
    if (changed) actions_.logFrequencyAxis->setChecked(high > 100 * std::max(low, 1));
}

int FlickerWorkspace::captureInterval() const { return captureTimer->interval(); }

// Only a flag is set here: the next CaptureStep restarts the series, so the new settings take
// effect between blocks.
void FlickerWorkspace::ApplySettingsClicked() { settingsChanged_ = true; }

// ---- Meters -----------------------------------------------------------------------------------

void FlickerWorkspace::AttachDevice(std::shared_ptr<DeviceRecord> record, int slot) {
    // The series' worker lets go of the old meter (and of its blocks) before anything changes.
    if (meterUse_.owner() == MeterUse::Owner::CaptureSeries) StopCapture();
    device_ = std::move(record);
    // The slot is -1 whenever no meter is attached.
    deviceSlot_ = device_ ? slot : -1;
    // Without a meter, `capturing` stays on until the user or the next meter changes it.
    if (!device_) return;
    DeviceRecord& d = *device_;
    const QString unit = QString::fromUtf8(IlluminanceUnit(d.hasShutter, d.modelName).data());
    illuminanceName->setText(unit);
    illuminanceButton->setText(unit);
    darkCalibration_->ShowSubtraction();
    // While attaching_ is set, CaptureTimerTick captures nothing, so no block is taken while the
    // settings and the dark offer are half done.
    attaching_ = true;
    const bool ready = ApplySettings() != nullptr;
    if (ready) darkCalibration_->Offer();
    attaching_ = false;
    // Settings that cannot be applied (the user has been told) end the series too.
    if (capturing_ && (!ready || !StillAttached(device_) || !StartCapture())) EndSeries();
    NotifyStateChanged();
}

void FlickerWorkspace::MeterLost(bool disconnected) {
    // Only the attached meter can be lost: with none, nothing is said.
    if (!device_) return;
    if (capturing_) {
        StopCapture();
        EndSeries();
    }
    const QString serial = QString::fromStdString(device_->meterSerial);
    banner->Show(Prompter::Kind::Error,
                 disconnected ? QString("Meter %1 was disconnected.").arg(serial)
                              : QString("Meter %1 stopped answering: the capture has stopped.").arg(serial));
    // The charts stay as they were, but say that nothing new is coming.
    if (shown_.source == ShownMeasurement::Source::Capture && shown_.meter == MeterName(*device_)) {
        shown_.lost = true;
        charts_->SetCaption("Last measurement of " + serial);
    }
    NotifyStateChanged();
}

void FlickerWorkspace::NotifyStateChanged() {
    // Both callbacks may be unset, in which case nothing is told.
    if (stateChanged) stateChanged();
}

void FlickerWorkspace::SayInPassing(const QString& text) {
    if (statusMessage) statusMessage(text);
}

void FlickerWorkspace::SetShown(ShownMeasurement shown) {
    // Each new ShownMeasurement replaces the whole record, so fields left out (file, lost) return
    // to their defaults.
    shown_ = std::move(shown);
    NotifyStateChanged();
}

void FlickerWorkspace::MarkShownSaved(const QString& file) {
    shown_.file = file;
    NotifyStateChanged();
}

bool FlickerWorkspace::StillAttached(const std::shared_ptr<DeviceRecord>& meter) const {
    // This holds only for the very record that is attached, not for another record of the same
    // meter, and only while that record is not closing.
    return meter && meter == device_ && !meter->closing;
}

// ---- Continuous capture ----------------------------------------------------------------------

void FlickerWorkspace::StartStopClicked() {
    // Without a meter, the button does nothing and the flag keeps its value.
    if (!device_) return;
    capturing_ = !capturing_;
    if (capturing_)
        capturing_ = StartCapture();
    else
        StopCapture();
    UpdateCaptureButton();
    NotifyStateChanged();
}

void FlickerWorkspace::EndSeries() {
    // Only the flag and the buttons change here. Callers that need the worker stopped call
    // StopCapture first.
    capturing_ = false;
    UpdateCaptureButton();
}

void FlickerWorkspace::UpdateCaptureButton() {
    startStopButton->setText(capturing_ ? "Stop" : "Start");
    startStopButton->setIcon(style()->standardIcon(capturing_ ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    actions_.startStop->setText(capturing_ ? "&Stop" : "&Start");
    actions_.startStop->setIcon(startStopButton->icon());
}

bool FlickerWorkspace::StartCapture() {
    // The old block may be released only once the worker has let go of it, and the meter and the
    // tank's analyser only once nobody else uses them.
    if (meterUse_.owner() == MeterUse::Owner::CaptureSeries && !StopCapture()) return false;
    if (!meterUse_.TryAcquire(MeterUse::Owner::CaptureSeries)) return false;
    auto buffer = ApplySettings();
    // Two analysers are made: one that the worker fills, and one that the tank keeps. If the first
    // fails, the second call is skipped, so a bad setting gives a single refusal.
    auto tankAnalyser = buffer ? ApplySettings() : nullptr;  // a bad setting is reported once
    if (!tankAnalyser) {
        meterUse_.Release(MeterUse::Owner::CaptureSeries);
        return false;
    }
    // Any earlier block is released here, after the worker has let go of it.
    captureBuffer_ = std::move(buffer);
    tank_.SetAnalyser(std::move(tankAnalyser));
    CaptureEngine& engine = *captureEngine_;
    engine.slot = deviceSlot_;
    engine.autoGain = settings_.autoGain;
    engine.gainIndex = settings_.gainIndex;
    // The queues are emptied before the new block goes in, so no block from an earlier series
    // circulates. Only one block ever circulates, so the worker waits until CaptureStep returns
    // it.
    engine.queues().Clear();
    engine.queues().PutFree(captureBuffer_.get());
    engine.Start();
    return true;
}

bool FlickerWorkspace::StopCapture() {
    // The worker handles the stop after any start still queued, cancelling the capture it is in.
    if (!captureEngine_->Stop()) return false;
    captureEngine_->queues().Clear();
    meterUse_.Release(MeterUse::Owner::CaptureSeries);
    return true;
}

void FlickerWorkspace::CaptureTimerTick() {
    // Ticks are ignored without a meter, with the series off, or during AttachDevice.
    if (device_ && capturing_ && !attaching_) CaptureStep();
}

bool FlickerWorkspace::IsOverExposed(const FlickerAnalyser& analyser) {
    // Only the first sampleCount volts count, and one sample above the saturation level is enough
    // to draw the wave red.
    const auto volts = analyser.volts().first(analyser.sampleCount());
    return std::any_of(volts.begin(), volts.end(), [](float v) { return v > FlickerSampler::kSaturationVolts; });
}

void FlickerWorkspace::CaptureStep() {
    if (settingsChanged_) {
        // A failed restart ends the series. settingsChanged_ stays set, but ticks do nothing until
        // the series is started again.
        if (!StopCapture() || !StartCapture()) {
            EndSeries();
            NotifyStateChanged();
            return;
        }
        settingsChanged_ = false;
    }
    // No filled block yet means the capture has not finished, and this tick passes.
    FlickerAnalyser* block = captureEngine_->queues().GetFilled();
    if (!block) return;
    // The block of a failed capture holds no measurement: what is on show stays.
    if (captureEngine_->failed()) {
        captureEngine_->queues().PutFree(block);
        MeterLost(device_->closing);
        return;
    }
    // Over-exposure is judged on the volts as captured, before Analyse runs on the block.
    overExposed_ = IsOverExposed(*block);
    block->Analyse(settings_.firEnabled);
    // The worker has no free block until this one is returned, so the sampler is idle here.
    const int gain = device_->sampler.gainIndex;
    ShowMeasurement(*block, std::nullopt, CaptureContext(device_->sampler, gain));
    seriesPanel->CaptureShown(*block);
    // The tank takes the gain only when it records the block.
    if (tank_.RecordBlock(*block, device_->modelName, device_->meterSerial)) tank_.analyser()->gainIndex = gain;
    // The block is returned only after it has been drawn and recorded, so the worker cannot
    // overwrite it while it is read.
    captureEngine_->queues().PutFree(block);
    SetShown({.source = ShownMeasurement::Source::Capture, .meter = MeterName(*device_)});
    // For example, index 2 with clipping shows "Gain : 3(over exposure)".
    gainLabel->setText(QString("Gain : %1%2").arg(gain + 1).arg(overExposed_ ? "(over exposure)" : ""));
}

void FlickerWorkspace::RedrawCharts(const FlickerAnalyser& analyser) {
    // The charts are emptied and the frequency list is reset before drawing, and all three charts
    // are replotted once at the end.
    charts_->Clear();
    ResetFrequencyList(*frequencyList);
    charts_->DrawTimeWave(analyser, settings_.firEnabled, static_cast<int>(settings_.filterLength), overExposed_);
    charts_->DrawSpectrum(analyser, displayLow_, displayHigh_);
    FillFrequencyList(*frequencyList, analyser);
    charts_->DrawJeita(analyser);
    charts_->Replot();
}

void FlickerWorkspace::ShowMeasurement(const FlickerAnalyser& analyser, std::optional<double> pstLM,
                                       const MeasurementContext& context) {
    RedrawCharts(analyser);
    LayoutFigureRows(&analyser);
    UpdateInfoLabels(analyser.sampleRate(), analyser.sampleCount());
    shownPstLM_ = pstLM;
    // The assessment is kept, so the verdict panel and later users see the same one as was shown.
    shownAssessment_ = Assess(analyser, pstLM, context);
    verdictPanel->Show(shownAssessment_);
}

void FlickerWorkspace::LoadFigureNames() {
    const auto path = ConfigFilePath();
    // Without a config path the rows keep their present names. An unreadable file is reported, and
    // the names stay.
    if (!path) return;
    const auto ini = IniFile::Load(*path);
    if (!ini) return prompter_.ShowError("read file error(ini).");
    figureRows_->SetNames(ReadFlickerColumns(*ini));
}

void FlickerWorkspace::LayoutFigureRows(const FlickerAnalyser* analyser) { figureRows_->Layout(analyser); }

void FlickerWorkspace::EditFigureChoiceClicked() {
    figureChoiceDialog->SetMode(FigureChoiceDialog::kFlickerMode);
    figureChoiceDialog->FillParameterList(FigureChoiceDialog::kFlickerMode);
    // The names are reloaded after the modal dialog closes, however it closed, and the rows are
    // laid out with the tank's last measurement (zeros when there is none).
    figureChoiceDialog->exec();
    LoadFigureNames();
    LayoutFigureRows(tank_.analyser());
}

void FlickerWorkspace::SpectrumModeSwitched() {
    // The FFT mode shows the spectrum panel and its list switch. JEITA mode shows the JEITA chart
    // instead.
    const bool fft = actions_.showSpectrum->isChecked();
    spectrumModeSwitch->setText(fft ? "FFT" : "JEITA");
    charts_->jeitaChart()->setVisible(!fft);
    spectrumPanel->setVisible(fft);
    frequencyListCheck->setVisible(fft);
}

// ---- Chart views ------------------------------------------------------------------------------

void FlickerWorkspace::FrequencyRangeClicked() {
    const auto low = WholeNumber(*lowFrequencyEdit);
    const auto high = WholeNumber(*highFrequencyEdit);
    if (!low || !high) return;
    // The range is remembered, so the next ApplySettings keeps it unless its high end lies beyond
    // half the sampling rate. It is not clamped here.
    userFrequencyRange_ = std::pair(*low, *high);
    SetDisplayRange(*low, *high);
    // Without a measurement, only the range and the axis default change.
    if (!tank_.analyser()) return;
    charts_->DrawSpectrum(*tank_.analyser(), displayLow_, displayHigh_);
    charts_->Replot();
}

void FlickerWorkspace::LogFrequencyAxisToggled(bool on) {
    // SetLogFrequencyAxis drops the spectrum's zoom, and the redraw fits the range again on the
    // new scale.
    charts_->SetLogFrequencyAxis(on);
    if (tank_.analyser()) charts_->DrawSpectrum(*tank_.analyser(), displayLow_, displayHigh_);
    charts_->Replot();
}

void FlickerWorkspace::FrequencyListToggled() {
    frequencyListPanel->setVisible(actions_.showFrequencyList->isChecked());
}

void FlickerWorkspace::AdjustXToggled() {
    optionTab->ShowAxisX(optionTab->adjustXCheck->isChecked());
    // Unticking returns the time axis to automatic. Ticking changes nothing until a range is
    // applied.
    if (!optionTab->adjustXCheck->isChecked()) charts_->SetTimeAxis(true);
}

void FlickerWorkspace::AdjustYToggled() {
    optionTab->ShowAxisY(optionTab->adjustYCheck->isChecked());
    if (optionTab->adjustYCheck->isChecked()) return;
    // Unticking also removes the mark and returns the level axis to automatic.
    charts_->ClearMark();
    charts_->SetLevelAxis(true);
}

// The range of one axis of the time wave from its two edits, checked first.
void FlickerWorkspace::SetAxisFromEdits(const QString& axis, const QLineEdit& minimumEdit, const QLineEdit& maximumEdit,
                                 void (FlickerCharts::*set)(bool, double, double)) {
    // The maximum is checked first. The minimum is parsed before the maximum, and a failing
    // minimum skips the maximum, so at most one refusal appears.
    if (maximumEdit.text().isEmpty()) return prompter_.ShowRefusal(QString("Enter the %1 axis maximum.").arg(axis));
    if (minimumEdit.text().isEmpty()) return prompter_.ShowRefusal(QString("Enter the %1 axis minimum.").arg(axis));
    const auto minimum = RealNumber(minimumEdit);
    const auto maximum = minimum ? RealNumber(maximumEdit) : std::nullopt;
    if (!maximum) return;
    // Equal ends pass. For example, 2 to 2 shows 2 in the middle of the range 1.99 to 2.01.
    if (*minimum > *maximum)
        return prompter_.ShowRefusal(QString("The %1 axis minimum is above its maximum.").arg(axis));
    (charts_.get()->*set)(false, *minimum, *maximum);
}

void FlickerWorkspace::ApplyXAxisClicked() {
    SetAxisFromEdits("time", *optionTab->minXEdit, *optionTab->maxXEdit, &FlickerCharts::SetTimeAxis);
}

void FlickerWorkspace::ApplyYAxisClicked() {
    SetAxisFromEdits("level", *optionTab->minYEdit, *optionTab->maxYEdit, &FlickerCharts::SetLevelAxis);
}

void FlickerWorkspace::ShowMarkClicked() {
    if (optionTab->markEdit->text().isEmpty()) return prompter_.ShowRefusal("Enter the level of the mark.");
    // The mark runs for count / rate seconds as set in the combos now, not in the measurement on
    // show. For example, 2048 samples at 1000 Hz give 2.048 s.
    const double count = optionTab->sampleCountCombo->currentText().toDouble();
    const double rate = optionTab->sampleRateCombo->currentText().toDouble();
    const auto level = RealNumber(*optionTab->markEdit);
    if (!level) return;
    charts_->ShowMark(*level, count / rate);
}

}  // namespace quavix
