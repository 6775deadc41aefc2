/// @brief The capture worker: once started, one flicker block per tick of its pacing timer.
#pragma once

#include "analysis/flicker_analyser.h"
#include "capture/command_ring.h"
#include "capture/pacing_timer.h"
#include "capture/capture_block_queues.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quavix {

/// Captures one block into an analyser from the meter behind a slot (the device list's
/// CaptureFlicker); false when the meter failed. The capture gives up, failing, soon after
/// `cancel` is raised.
using CaptureFunction =
    std::function<bool(int slot, bool autoGain, int gainIndex, FlickerAnalyser& block, const std::atomic<bool>& cancel)>;

/// Threads: the worker owned by the engine (commands, ticks), the user-interface thread (start,
/// stop, the ring, the flags) and the pacing timer's thread (which only signals a tick). They meet
/// in the command ring, the block ring and the atomic flags below. The settings `slot`, `autoGain`
/// and `gainIndex` are written only while no series runs. Commands take effect in the order they
/// were sent: only the worker changes `running` and `stopped`.
class CaptureEngine {
public:
    enum Command : std::uint16_t { kStartSeries = 1, kEndSeries = 2, kEndWorker = 4 };

    CaptureEngine(CaptureFunction capture, std::unique_ptr<PacingTimer> timer);
    /// Cancels the capture the worker may be running and ends the worker.
    ~CaptureEngine();
    CaptureEngine(const CaptureEngine&) = delete;
    CaptureEngine& operator=(const CaptureEngine&) = delete;

    /// Queues a command for the worker and wakes it; false when the command ring is full.
    bool SendCommand(std::uint16_t code);
    void Start();
    /// Asks the worker to end the series, cancelling the capture it may be running, and waits up
    /// to `limit` until it has done so; false when it has not (or the command ring was full).
    bool Stop(std::chrono::milliseconds limit = kStopLimit);

    /// How long Stop waits for the worker by default.
    static constexpr std::chrono::milliseconds kStopLimit{20000};

    CaptureBlockQueues& queues() { return queues_; }
    bool running() const { return running_; }
    bool stopped() const { return stopped_; }
    bool failed() const { return failed_; }
    std::uint32_t captureCount() const { return captureCount_; }
    std::uint32_t missCount() const { return missCount_; }

    std::atomic<int> slot{-1};
    std::atomic<bool> autoGain{true};
    std::atomic<int> gainIndex{0};

private:
    enum class Wake { Command, Timer, Timeout };

    void Worker();
    Wake WaitForEvent();
    void StartSeries();
    void EndSeries();
    void Tick();

    CaptureFunction capture_;
    std::unique_ptr<PacingTimer> timer_;
    bool timerRunning_ = false;  // worker thread only
    CommandRing commands_;
    CaptureBlockQueues queues_;

    std::mutex eventMutex_;
    std::condition_variable event_;
    bool commandEvent_ = false;
    bool timerEvent_ = false;
    std::uint64_t stopsSent_ = 0;     // under eventMutex_
    std::uint64_t stopsHandled_ = 0;  // under eventMutex_
    std::condition_variable stopHandled_;

    std::atomic<bool> running_{false};
    std::atomic<bool> stopped_{true};
    std::atomic<bool> failed_{false};
    std::atomic<bool> quit_{false};
    std::atomic<bool> cancel_{false};  // raised by Stop and the destructor, lowered by the worker
    std::atomic<std::uint32_t> captureCount_{0};
    std::atomic<std::uint32_t> missCount_{0};
    std::thread worker_;
};

/// The engine with its worker started, paced once per second unless another timer is given.
std::unique_ptr<CaptureEngine> CreateCaptureEngine(
    CaptureFunction capture, std::unique_ptr<PacingTimer> timer = CreatePeriodicTimer(std::chrono::seconds(1)));

}  // namespace quavix
