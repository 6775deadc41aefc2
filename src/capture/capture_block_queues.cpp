/// @brief The free and filled blocks passed between the workspace and the capture worker.
#include "capture/capture_block_queues.h"

namespace quavix {

namespace {

// Removes and returns the front entry, or null on an empty list; each caller holds mutex_ around
// it.
FlickerAnalyser* TakeFirst(std::deque<FlickerAnalyser*>& list) {
    if (list.empty()) return nullptr;
    FlickerAnalyser* block = list.front();
    list.pop_front();
    return block;
}

}  // namespace

// Blocks are appended at the back, so GetFree hands them out in the order they were put.
void CaptureBlockQueues::PutFree(FlickerAnalyser* block) {
    std::lock_guard lock(mutex_);
    freeList_.push_back(block);
}

void CaptureBlockQueues::PutFilled(FlickerAnalyser* block) {
    std::lock_guard lock(mutex_);
    filledList_.push_back(block);
}

FlickerAnalyser* CaptureBlockQueues::GetFree() {
    std::lock_guard lock(mutex_);
    return TakeFirst(freeList_);
}

FlickerAnalyser* CaptureBlockQueues::GetFilled() {
    std::lock_guard lock(mutex_);
    return TakeFirst(filledList_);
}

// Only the pointers are dropped: the blocks themselves are not destroyed, since the queues own
// none of them.
void CaptureBlockQueues::Clear() {
    std::lock_guard lock(mutex_);
    freeList_.clear();
    filledList_.clear();
}

}  // namespace quavix
