/// @brief The PstLM tab: the 180-second capture in the PstLM worker, its progress and its results.
#pragma once

#include "capture/pstlm_worker.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QProgressBar;

namespace quavix {

class DeviceList;
class FlickerWorkspace;
class Prompter;
struct DeviceRecord;

/// The tab runs on the user-interface thread, the measurement in the PstLM worker. A run holds
/// the meter (the workspace's MeterUse) from Capture until the completion check has seen the
/// worker finish; meanwhile the commands that would use the meter or the measurement (Start, Open,
/// Dark Calibration, Read Illuminance, PstLM Capture, the Colour tab's Measure and the Mount
/// button) are disabled and Cancel PstLM is enabled. A cancelled run reads nothing more from the
/// meter, but holds it until the meter reports ready again: the meter has no command that stops a
/// capture. The run
/// captures into an analyser of its own, which becomes the workspace's measurement only when the
/// run has succeeded: a failed run is reported and leaves the results and the measurement shown
/// before. The worker hands its result over under a mutex before it clears running().
class PstLmTab : public QObject {
public:
    static constexpr std::uint32_t kSampleRate = 4096;
    static constexpr std::uint32_t kSampleCount = 737280;  // 180 s
    static constexpr int kCaptureSeconds = kSampleCount / kSampleRate;

    /// Destroying the tab cancels a run (no result) and waits for the worker to end.
    PstLmTab(FlickerWorkspace& workspace, DeviceList& devices, Prompter& prompter);

    /// When the window closes: a run is cancelled without a result and the worker ends (within
    /// the next status poll of its capture); the tab takes no more runs.
    void Close();

    /// The Capture button.
    void CaptureClicked();
    /// Cancel PstLM: the run gives up its capture, the banner says that the meter is waited for,
    /// and the completion check ends the run once the meter is ready again (or did not become so).
    void CancelClicked();
    /// For the status bar: "PstLM 0:01:14 of 3:00", the wait after a cancel; empty without a run.
    QString StatusText() const;
    /// Once a second while a run goes: the progress bar and the elapsed time (the seconds counted
    /// before this tick).
    void ProgressTick();
    /// Once a second while a run goes: ends the run once the worker has finished.
    void CompletionCheck();
    bool running() const { return run_ != nullptr; }
    bool cancelling() const { return cancelling_; }
    /// Whether the worker has finished the run (the completion check will end it).
    bool workerDone() const { return !worker_ || !worker_->running(); }

    QProgressBar* progress;
    QLabel* elapsedLabel;
    QLabel* frequencyValue;
    QLabel* svmValue;
    QLabel* pstLmValue;

private:
    void SetButtonsEnabled(bool enabled);

    FlickerWorkspace& workspace_;
    Prompter& prompter_;
    std::vector<QAction*> meterActions_;  // disabled while a run goes
    QTimer progressTimer_;
    QTimer completionTimer_;
    int elapsedSeconds_ = 0;
    bool cancelling_ = false;
    std::shared_ptr<DeviceRecord> meter_;  // the meter of the running run
    std::unique_ptr<FlickerAnalyser> run_;   // the running run's analyser, the worker's until it is done
    std::mutex resultMutex_;
    std::optional<PstLmResult> result_;
    std::unique_ptr<PstLmWorker> worker_;  // last: it ends before the analyser and the result go
};

}  // namespace quavix
