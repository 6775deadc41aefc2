/// @brief The PstLM worker: on request, one long capture, its analysis and its PstLM.
#include "capture/pstlm_worker.h"

#include "analysis/pstlm.h"

namespace quavix {

PstLmWorker::PstLmWorker(CaptureFunction capture, SettleFunction settle,
                         std::function<void(const PstLmResult&)> onResult)
    : capture_(std::move(capture)), settle_(std::move(settle)), onResult_(std::move(onResult)) {
    // The thread is started in the body, after every member has been initialised in the
    // initialiser list.
    worker_ = std::thread([this] { Execute(); });
}

// The default settle waits for nothing and reports the meter as not ready.
PstLmWorker::PstLmWorker(CaptureFunction capture, std::function<void(const PstLmResult&)> onResult)
    : PstLmWorker(
          std::move(capture), [](int, std::chrono::nanoseconds, const std::atomic<bool>&) { return false; },
          std::move(onResult)) {}

// Both flags are raised before quit_, so a running capture or settle gives up and Execute returns
// without calling onResult_.
PstLmWorker::~PstLmWorker() {
    ending_ = true;
    cancel_ = true;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// One request at a time: running_ is raised here and lowered by the worker after its result.
// cancel_ is lowered under the lock, so a cancel left from an earlier request does not abort this
// one.
bool PstLmWorker::Request(const PstLmRequest& request) {
    if (!request.analyser) return false;
    {
        std::lock_guard lock(mutex_);
        if (running_) return false;
        running_ = true;
        cancel_ = false;
        pending_ = request;
    }
    wake_.notify_all();
    return true;
}

void PstLmWorker::Cancel() {
    std::lock_guard lock(mutex_);
    if (running_) cancel_ = true;
}

void PstLmWorker::Execute() {
    for (;;) {
        PstLmRequest request;
        {
            std::unique_lock lock(mutex_);
            // With quit_ and a pending request both set, the request is still taken; Execute
            // returns only when nothing is pending.
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (!pending_) return;
            request = *pending_;
            pending_.reset();
        }
        FlickerAnalyser& a = *request.analyser;
        // A failed capture is reported as such: the analyser holds no measurement to analyse.
        const bool captured = capture_(request.slot, request.autoGain, request.gainIndex, a, cancel_);
        if (ending_) return;
        // Cancellation is checked before the capture's outcome, so a cancelled capture is reported
        // as cancelled even when it succeeded.
        if (cancel_) {
            // Whatever the capture brought is dropped; the meter may still be at it.
            const auto longest = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double>(double(a.capacity()) / a.sampleRate()) + kSettleMargin);
            // Passing ending_ lets destruction cut the settle short.
            const bool ready = settle_(request.slot, longest, ending_);
            if (ending_) return;
            onResult_(PstLmResult{.captured = false, .fundamentalHz = 0.0f, .svm = 0.0f, .cancelled = true,
                                  .meterReady = ready});
        } else if (!captured) {
            onResult_(PstLmResult{false, 0.0f, 0.0f, std::nullopt});
        } else {
            a.Analyse(request.filterOn);
            const auto pst = ComputePstLM(a.volts().first(a.sampleCount()), a.sampleRate());
            onResult_(PstLmResult{true, a.fundamentalHz, a.svm, pst});
        }
        // running_ is lowered only after onResult_ returns, so a Request made from inside
        // onResult_ is refused.
        running_ = false;
    }
}

}  // namespace quavix
