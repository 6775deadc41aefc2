/// @brief The PstLM worker: on request, one long capture, its analysis and its PstLM.
#pragma once

#include "analysis/flicker_analyser.h"
#include "capture/capture_engine.h"

#include <atomic>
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
    float fundamentalHz;
    float svm;
    std::optional<double> pst;  ///< none when PstLM could not be computed
};

/// Threads: the worker owned by this object runs the measurement; the requester sets the request
/// and polls running(), which the worker clears after handing the result over through the
/// callback (called on the worker's thread). The analyser is the worker's alone while it runs.
class PstLmWorker {
public:
    PstLmWorker(CaptureFunction capture, std::function<void(const PstLmResult&)> onResult);
    /// Cancels the measurement the worker may be running (no result is handed over) and ends it.
    ~PstLmWorker();
    PstLmWorker(const PstLmWorker&) = delete;
    PstLmWorker& operator=(const PstLmWorker&) = delete;

    /// Starts a measurement; false when one is running or the request has no analyser.
    bool Request(const PstLmRequest& request);
    bool running() const { return running_; }

private:
    void Execute();

    CaptureFunction capture_;
    std::function<void(const PstLmResult&)> onResult_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<PstLmRequest> pending_;
    bool quit_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

}  // namespace quavix
