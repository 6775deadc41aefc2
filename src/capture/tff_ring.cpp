/// @brief The free and filled blocks passed between the workspace and the capture worker.
#include "capture/tff_ring.h"

namespace quavix {

namespace {

FlickerAnalyser* TakeFirst(std::deque<FlickerAnalyser*>& list) {
    if (list.empty()) return nullptr;
    FlickerAnalyser* block = list.front();
    list.pop_front();
    return block;
}

}  // namespace

void TFFRing::PutFree(FlickerAnalyser* block) {
    std::lock_guard lock(mutex_);
    freeList_.push_back(block);
}

void TFFRing::PutFilled(FlickerAnalyser* block) {
    std::lock_guard lock(mutex_);
    filledList_.push_back(block);
}

FlickerAnalyser* TFFRing::GetFree() {
    std::lock_guard lock(mutex_);
    return TakeFirst(freeList_);
}

FlickerAnalyser* TFFRing::GetFilled() {
    std::lock_guard lock(mutex_);
    return TakeFirst(filledList_);
}

void TFFRing::Clear() {
    std::lock_guard lock(mutex_);
    freeList_.clear();
    filledList_.clear();
}

}  // namespace quavix
