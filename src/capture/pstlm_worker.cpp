/// @brief The PstLM worker: on request, one long capture, its analysis and its PstLM.
#include "capture/pstlm_worker.h"

#include "analysis/pstlm.h"

namespace quavix {

PstLmWorker::PstLmWorker(CaptureFunction capture, std::function<void(const PstLmResult&)> onResult)
    : capture_(std::move(capture)), onResult_(std::move(onResult)) {
    worker_ = std::thread([this] { Execute(); });
}

PstLmWorker::~PstLmWorker() {
    cancel_ = true;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool PstLmWorker::Request(const PstLmRequest& request) {
    if (!request.analyser) return false;
    {
        std::lock_guard lock(mutex_);
        if (running_) return false;
        running_ = true;
        pending_ = request;
    }
    wake_.notify_all();
    return true;
}

void PstLmWorker::Execute() {
    for (;;) {
        PstLmRequest request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (!pending_) return;
            request = *pending_;
            pending_.reset();
        }
        FlickerAnalyser& a = *request.analyser;
        // A failed capture is not reported: the measurement goes on with what the analyser holds.
        capture_(request.slot, request.autoGain, request.gainIndex, a, cancel_);
        if (cancel_) return;
        a.Analyse(request.filterOn);
        const auto pst = ComputePstLM(a.volts().first(a.sampleCount()), a.sampleRate());
        onResult_(PstLmResult{a.fundamentalHz, a.svm, pst});
        running_ = false;
    }
}

}  // namespace quavix
