/// @brief The PstLM worker: on request, one long capture, its analysis and its PstLM.
#pragma once

#include "analysis/flicker_analyser.h"
#include "capture/capture_engine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace quavix {

/// What a PstLM measurement uses: the meter's slot and gain settings, the filter switch, and the
/// analyser (made for 737280 samples at 4096 Hz) that it fills and analyses.
struct PstLmRequest {
    int slot = -1;
    bool autoGain = true;
    int gainIndex = 0;
    bool filterOn = false;
    FlickerAnalyser* analyser = nullptr;
};

struct PstLmResult {
    bool captured;  ///< false when the meter failed or the run was cancelled: nothing was analysed
    float fundamentalHz;
    float svm;
    std::optional<double> pst;  ///< none when PstLM could not be computed
    bool cancelled = false;     ///< the run was cancelled (Cancel)
    bool meterReady = true;     ///< after a cancel: the meter reported ready again in time
};

/// Waits until the meter behind a slot has finished what it was last asked to do, at most
/// `longest`; false when it did not report ready in that time or `quit` was raised. A meter has
/// no command that stops a capture: after the host gave one up, the meter goes on until its end.
using SettleFunction =
    std::function<bool(int slot, std::chrono::nanoseconds longest, const std::atomic<bool>& quit)>;

/// Threads: the worker owned by this object runs the measurement; the requester sets the request,
/// may cancel it and polls running(), which the worker clears after handing the result over
/// through the callback (called on the worker's thread). The analyser is the worker's alone while
/// it runs.
class PstLmWorker {
public:
    /// How much longer than the capture itself the worker waits for the meter after a cancel.
    static constexpr std::chrono::seconds kSettleMargin{20};

    PstLmWorker(CaptureFunction capture, SettleFunction settle, std::function<void(const PstLmResult&)> onResult);
    /// For a requester that never cancels (the command line): a cancel would find the meter not
    /// waited for.
    PstLmWorker(CaptureFunction capture, std::function<void(const PstLmResult&)> onResult);
    /// Cancels the measurement the worker may be running (no result is handed over) and ends it.
    ~PstLmWorker();
    PstLmWorker(const PstLmWorker&) = delete;
    PstLmWorker& operator=(const PstLmWorker&) = delete;

    /// Starts a measurement; false when one is running or the request has no analyser.
    bool Request(const PstLmRequest& request);
    /// Cancels the running measurement: its capture gives up at its next status poll or block
    /// fetch, reading nothing more; then the worker waits (through the settle function) until
    /// the meter is ready for its next use, at most the capture's length and kSettleMargin, and
    /// answers cancelled, with whether the meter became ready.
    void Cancel();
    bool running() const { return running_; }

private:
    void Execute();

    CaptureFunction capture_;
    SettleFunction settle_;
    std::function<void(const PstLmResult&)> onResult_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<PstLmRequest> pending_;
    bool quit_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};  // the run's capture gives up: raised by Cancel and the destructor
    std::atomic<bool> ending_{false};  // the worker ends: everything gives up, the settling too
    std::thread worker_;
};

}  // namespace quavix
