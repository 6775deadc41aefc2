/// @brief The capture worker: once started, one flicker block per tick of its pacing timer.
#include "capture/capture_engine.h"

namespace quavix {

namespace {

// The worker wakes at least this often, so it never waits forever on a lost signal.
constexpr std::chrono::milliseconds kIdleWait{3000};

}  // namespace

CaptureEngine::CaptureEngine(CaptureFunction capture, std::unique_ptr<PacingTimer> timer)
    : capture_(std::move(capture)), timer_(std::move(timer)) {
    worker_ = std::thread([this] { Worker(); });
}

CaptureEngine::~CaptureEngine() {
    // Set directly rather than queued: a full command ring must not keep the worker alive, nor
    // must a capture that would run for a minute more.
    cancel_ = true;
    {
        std::lock_guard lock(eventMutex_);
        quit_ = true;
        commandEvent_ = true;
    }
    event_.notify_all();
    worker_.join();
}

std::unique_ptr<CaptureEngine> CreateCaptureEngine(CaptureFunction capture, std::unique_ptr<PacingTimer> timer) {
    return std::make_unique<CaptureEngine>(std::move(capture), std::move(timer));
}

bool CaptureEngine::SendCommand(std::uint16_t code) {
    const bool queued = commands_.Push(code);
    {
        std::lock_guard lock(eventMutex_);
        commandEvent_ = true;
    }
    event_.notify_all();
    return queued;
}

void CaptureEngine::Start() { SendCommand(kStartSeries); }

bool CaptureEngine::Stop(std::chrono::milliseconds limit) {
    std::unique_lock lock(eventMutex_);
    if (!commands_.Push(kEndSeries)) return false;
    // The capture the command may wait behind gives up; the worker lowers the flag when it
    // handles the command, under the same lock, so it cannot be left raised for the next series.
    cancel_ = true;
    const std::uint64_t ticket = ++stopsSent_;
    commandEvent_ = true;
    event_.notify_all();
    return stopHandled_.wait_for(lock, limit, [&] { return stopsHandled_ >= ticket; });
}

CaptureEngine::Wake CaptureEngine::WaitForEvent() {
    std::unique_lock lock(eventMutex_);
    event_.wait_for(lock, kIdleWait, [this] { return commandEvent_ || timerEvent_; });
    // Commands before ticks; an event stays set until the worker has taken it.
    if (commandEvent_) {
        commandEvent_ = false;
        return Wake::Command;
    }
    if (timerEvent_) {
        timerEvent_ = false;
        return Wake::Timer;
    }
    return Wake::Timeout;
}

void CaptureEngine::Worker() {
    while (!quit_) {
        switch (WaitForEvent()) {
            case Wake::Command:
                for (std::uint16_t code = 0; commands_.Pop(code);) {
                    if (code == kStartSeries) StartSeries();
                    if (code == kEndSeries) EndSeries();
                    if (code == kEndWorker) quit_ = true;
                }
                break;
            case Wake::Timer:
                if (!stopped_) {
                    Tick();
                } else if (timerRunning_) {
                    timer_->Stop();
                    timerRunning_ = false;
                }
                break;
            case Wake::Timeout: break;
        }
    }
    if (timerRunning_) timer_->Stop();
}

void CaptureEngine::StartSeries() {
    // Ticks that arrive while a capture runs merge into one: the timer only sets the event.
    timer_->Start([this] {
        {
            std::lock_guard lock(eventMutex_);
            timerEvent_ = true;
        }
        event_.notify_all();
    });
    timerRunning_ = true;
    captureCount_ = 0;
    missCount_ = 0;
    failed_ = false;
    stopped_ = false;
    running_ = true;  // last: whoever sees the series running sees it initialised
}

void CaptureEngine::EndSeries() {
    stopped_ = true;
    running_ = false;
    {
        std::lock_guard lock(eventMutex_);
        cancel_ = false;
        ++stopsHandled_;
    }
    stopHandled_.notify_all();
}

void CaptureEngine::Tick() {
    const int target = slot;
    if (target < 0) return;
    FlickerAnalyser* block = queues_.GetFree();
    if (!block) {
        ++missCount_;
        return;
    }
    const bool ok = capture_(target, autoGain, gainIndex, *block, cancel_);
    // A capture cancelled by Stop is no failure of the meter: the stop command that follows ends
    // the series. The block is in the queue before the series is seen to end, so whoever waits
    // for that may take the block back.
    const bool failed = !ok && !cancel_;
    if (failed) {
        failed_ = true;
        stopped_ = true;
    }
    queues_.PutFilled(block);
    ++captureCount_;
    if (failed) running_ = false;
}

}  // namespace quavix
