/// @brief The PstLM tab: the 180-second capture in the PstLM worker, its progress and its results.
#include "workspace/pstlm_tab.h"

#include "compliance/measurement_warnings.h"
#include "device/device_list.h"
#include "ui/figure_text.h"
#include "ui/prompter.h"
#include "workspace/colour_tab.h"
#include "workspace/flicker_workspace.h"
#include "workspace/meter_messages.h"
#include "ui/notice_banner.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quavix {

namespace {

// Both timers fire once a second: one moves the bar, the other polls for the end of the run.
constexpr int kTickMs = 1000;
// The bar runs to the capture time plus 15 s for the analysis.
constexpr int kProgressSeconds = PstLmTab::kCaptureSeconds + 15;

// Zero-pads to two digits: 5 becomes "05".
QString TwoDigits(int value) { return QString("%1").arg(value, 2, 10, QChar('0')); }
// "0:01:14"
QString Clock(int seconds) {
    // Takes whole seconds: 74 gives 0 hours, "01" minutes and "14" seconds, that is "0:01:14".
    return QString("%1:%2:%3").arg(seconds / 3600).arg(TwoDigits(seconds / 60 % 60), TwoDigits(seconds % 60));
}
// "3:00"
QString Minutes(int seconds) { return QString("%1:%2").arg(seconds / 60).arg(TwoDigits(seconds % 60)); }

}  // namespace

// The widgets are looked up by object name among the workspace's children; findChild gives null
// for a name it does not find.
PstLmTab::PstLmTab(FlickerWorkspace& workspace, DeviceList& devices, Prompter& prompter)
    : workspace_(workspace), prompter_(prompter) {
    progress = workspace.findChild<QProgressBar*>("pstProgress");
    elapsedLabel = workspace.findChild<QLabel*>("pstElapsedLabel");
    frequencyValue = workspace.findChild<QLabel*>("pstFrequencyValue");
    svmValue = workspace.findChild<QLabel*>("pstSvmValue");
    pstLmValue = workspace.findChild<QLabel*>("pstLmValue");
    const WorkspaceActions& actions = workspace.actions();
    // These actions are disabled together while a run holds the meter, and enabled again when it
    // ends.
    meterActions_ = {actions.startStop, actions.open, actions.darkCalibration, actions.readIlluminance,
                     actions.pstLmCapture};
    connect(actions.pstLmCapture, &QAction::triggered, this, [this] { CaptureClicked(); });
    connect(actions.cancelPstLm, &QAction::triggered, this, [this] { CancelClicked(); });
    progressTimer_.setInterval(kTickMs);
    completionTimer_.setInterval(kTickMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { ProgressTick(); });
    connect(&completionTimer_, &QTimer::timeout, this, [this] { CompletionCheck(); });
    // The worker gets three callbacks: capture a block, wait until the meter is ready, and store
    // the result. The result callback writes under resultMutex_ because CompletionCheck reads
    // result_ under the same lock.
    worker_ = std::make_unique<PstLmWorker>(
        [&devices](int slot, bool autoGain, int gain, FlickerAnalyser& block, const std::atomic<bool>& cancel) {
            return devices.CaptureFlicker(slot, autoGain, gain, block, &cancel);
        },
        [&devices](int slot, std::chrono::nanoseconds longest, const std::atomic<bool>& quit) {
            return devices.AwaitReady(slot, longest, &quit);
        },
        [this](const PstLmResult& result) {
            std::lock_guard lock(resultMutex_);
            result_ = result;
        });
}

// The timers stop first so that no tick reaches a run being torn down. Only a run still in
// progress gives the meter back.
void PstLmTab::Close() {
    progressTimer_.stop();
    completionTimer_.stop();
    worker_.reset();
    if (!running()) return;
    cancelling_ = false;
    run_.reset();
    meter_.reset();
    workspace_.meterUse().Release(MeterUse::Owner::PstLmRun);
}

void PstLmTab::CaptureClicked() {
    // A second click during a run, or one after Close, does nothing.
    if (running() || !worker_) return;
    const std::shared_ptr<DeviceRecord> meter = workspace_.device();
    // Nothing is touched before the meter is known to be there: the measurement shown stays.
    if (!meter) return prompter_.ShowRefusal("No meter is connected.");
    // A capture series is refused here before MeterUse is asked.
    if (workspace_.capturing()) return prompter_.ShowRefusal(MeterBusyMessage(MeterUse::Owner::CaptureSeries));
    MeterUse& use = workspace_.meterUse();
    if (!use.TryAcquire(MeterUse::Owner::PstLmRun)) return prompter_.ShowRefusal(MeterBusyMessage(use.owner()));
    // The run uses the fixed PstLM rate and count. On a wrong setting the user is told, and the
    // meter is released again.
    auto analyser = workspace_.ApplySettingsFor(kSampleRate, kSampleCount);
    if (!analyser) {
        use.Release(MeterUse::Owner::PstLmRun);
        return;  // the user has been told what is wrong
    }
    const MeasurementSettings& s = workspace_.settings();
    {
        std::lock_guard lock(resultMutex_);
        // A result left from an earlier run is cleared before the request, so CompletionCheck
        // cannot mistake it for this run's result.
        result_.reset();
    }
    // A rejected request gives the meter back, and the tab stays as it was.
    if (!worker_->Request({.slot = workspace_.deviceSlot(), .autoGain = s.autoGain, .gainIndex = s.gainIndex,
                           .filterOn = s.firEnabled, .analyser = analyser.get()})) {
        use.Release(MeterUse::Owner::PstLmRun);
        return;
    }
    // The worker was handed only the raw pointer, so run_ keeps the analyser alive until
    // CompletionCheck takes it.
    run_ = std::move(analyser);
    meter_ = meter;
    elapsedSeconds_ = 0;
    progress->setMaximum(kProgressSeconds);
    progress->setValue(0);
    SetButtonsEnabled(false);
    progressTimer_.start();
    completionTimer_.start();
    workspace_.NotifyStateChanged();
}

void PstLmTab::CancelClicked() {
    // The cancelling_ flag keeps a repeated cancel from cancelling twice.
    if (!running() || cancelling_) return;
    cancelling_ = true;
    worker_->Cancel();
    // Only the bar stops; the completion timer keeps polling until the worker has stopped.
    progressTimer_.stop();
    workspace_.actions().cancelPstLm->setEnabled(false);
    elapsedLabel->setText("Cancelling");
    workspace_.banner->Show(Prompter::Kind::Note,
                            QString("PstLM cancelled. %1 has no command to stop its capture: Quavix waits until it is "
                                    "ready again (at most %2) before it uses it.")
                                .arg(MeterName(*meter_), Minutes(kCaptureSeconds)));
    workspace_.NotifyStateChanged();
}

QString PstLmTab::StatusText() const {
    if (!running()) return QString();
    if (cancelling_) return "PstLM cancelled: waiting for " + MeterName(*meter_) + " to be ready";
    // ProgressTick shows the count before incrementing it, so the shown value is one less: after
    // three ticks the tab shows 2.
    const int s = std::max(elapsedSeconds_ - 1, 0);  // as the tab shows it
    if (s > kCaptureSeconds) return "PstLM " + Clock(s) + ": analysing";
    return "PstLM " + Clock(s) + " of " + Minutes(kCaptureSeconds);
}

void PstLmTab::ProgressTick() {
    const int s = elapsedSeconds_;
    progress->setValue(std::min(s, progress->maximum()));
    // Unlike Clock, this display does not zero-pad, so 65 s reads "0:1:5".
    elapsedLabel->setText(QString("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60).arg(s % 60));
    ++elapsedSeconds_;
    workspace_.NotifyStateChanged();
}

void PstLmTab::CompletionCheck() {
    // The run is treated as over only once the worker reports that it has stopped running.
    if (!running() || worker_->running()) return;
    progressTimer_.stop();
    completionTimer_.stop();
    // Reads the cancel flag and clears it in one step.
    const bool cancelled = std::exchange(cancelling_, false);
    std::optional<PstLmResult> result;
    {
        std::lock_guard lock(resultMutex_);
        result = result_;
    }
    std::unique_ptr<FlickerAnalyser> analyser = std::move(run_);
    const std::shared_ptr<DeviceRecord> meter = std::move(meter_);
    // The meter is released and the buttons are enabled before any banner or error box is shown.
    workspace_.meterUse().Release(MeterUse::Owner::PstLmRun);
    SetButtonsEnabled(true);
    workspace_.NotifyStateChanged();
    if (cancelled) {
        progress->setValue(0);
        elapsedLabel->setText("Cancelled");
        // The note appears only when the worker saw the meter ready again after the cancel;
        // otherwise the user is told to reconnect it.
        if (result && result->meterReady)
            return workspace_.banner->Show(Prompter::Kind::Note,
                                           "PstLM cancelled. " + MeterName(*meter) + " is ready again.");
        return workspace_.banner->Show(Prompter::Kind::Error,
                                       "PstLM cancelled. " + MeterName(*meter) +
                                           " did not report ready again: unplug it and plug it in before using it.");
    }
    // Three cases fail: no result, no capture, or a capture without a PstLM value. The error
    // message says which of the first two or the last happened.
    if (!result || !result->captured || !result->pst) {
        progress->setValue(0);
        elapsedLabel->setText("Failed");
        const QString what = !result || !result->captured ? "the capture from " + MeterName(*meter) + " failed."
                                                          : "PstLM could not be computed from the capture of " +
                                                                MeterName(*meter) + ".";
        return prompter_.ShowError("PstLM measurement failed: " + what + " The previous results are kept.");
    }
    progress->setValue(progress->maximum());
    elapsedLabel->setText("Finish");
    frequencyValue->setText(FormatFixed(result->fundamentalHz, 4));
    svmValue->setText(FormatFixed(result->svm, 4));
    pstLmValue->setText(FormatFixed(*result->pst, 4));
    // The worker analysed the capture with the filter setting of the run: it is shown as it is.
    analyser->gainIndex = meter->sampler.gainIndex;
    workspace_.tank().SetMeasurement(std::move(analyser), meter->modelName, meter->meterSerial,
                                     MeasurementTimeText(std::chrono::system_clock::now()));
    const FlickerAnalyser& shown = *workspace_.tank().analyser();
    workspace_.ShowMeasurement(shown, result->pst, CaptureContext(meter->sampler, shown.gainIndex));
    workspace_.SetShown({.source = ShownMeasurement::Source::PstLm, .meter = MeterName(*meter)});
}

// Cancel is always enabled opposite to the meter's actions and buttons.
void PstLmTab::SetButtonsEnabled(bool enabled) {
    for (QAction* action : meterActions_) action->setEnabled(enabled);
    workspace_.mountButton->setEnabled(enabled);
    workspace_.colourTab().measureButton->setEnabled(enabled);
    workspace_.actions().cancelPstLm->setEnabled(!enabled);
}

}  // namespace quavix
