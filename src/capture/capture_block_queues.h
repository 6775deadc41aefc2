/// @brief The free and filled blocks passed between the workspace and the capture worker.
#pragma once

#include "analysis/flicker_analyser.h"

#include <deque>
#include <mutex>

namespace quavix {

/// Two first-in first-out lists of blocks under one lock. The ring refers to the blocks; it owns
/// none of them.
class CaptureBlockQueues {
public:
    void PutFree(FlickerAnalyser* block);
    void PutFilled(FlickerAnalyser* block);
    /// The oldest free block, or none.
    FlickerAnalyser* GetFree();
    /// The oldest filled block, or none.
    FlickerAnalyser* GetFilled();
    void Clear();

private:
    std::mutex mutex_;
    std::deque<FlickerAnalyser*> freeList_;
    std::deque<FlickerAnalyser*> filledList_;
};

}  // namespace quavix
