/// @brief The PstLM worker: on request, one long capture, its analysis and its PstLM.
#include "capture/flk_pst.h"

#include "analysis/pstlm.h"

namespace quavix {

FlkPst::FlkPst(CaptureFunction capture, std::function<void(const PstResult&)> onResult)
    : capture_(std::move(capture)), onResult_(std::move(onResult)) {
    worker_ = std::thread([this] { Execute(); });
}

FlkPst::~FlkPst() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool FlkPst::Request(const PstRequest& request) {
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

void FlkPst::Execute() {
    for (;;) {
        PstRequest request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (!pending_) return;
            request = *pending_;
            pending_.reset();
        }
        FlickerAnalyser& a = *request.analyser;
        // A failed capture is not reported: the measurement goes on with what the analyser holds.
        capture_(request.slot, request.autoGain, request.gainIndex, a);
        a.Analyse(request.filterOn);
        const auto pst = ComputePstLM(a.volts().first(a.sampleCount()), a.sampleRate());
        onResult_(PstResult{a.fundamentalHz, a.svm, pst});
        running_ = false;
    }
}

}  // namespace quavix
