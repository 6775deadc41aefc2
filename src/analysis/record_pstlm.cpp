/// @brief PstLM of an analysed record, when the record is long enough for it.
#include "analysis/record_pstlm.h"

#include "analysis/pstlm.h"

#include <algorithm>

namespace quavix {

bool LongEnoughForPstLM(const FlickerAnalyser& a) {
    return a.signalCount() > std::uint64_t{kPstSettlingSeconds} * a.sampleRate();
}

std::optional<double> RecordPstLM(const FlickerAnalyser& a) {
    if (!LongEnoughForPstLM(a) || !PstRateServed(a.sampleRate())) return std::nullopt;
    return ComputePstLM(a.volts().first(std::min(a.sampleCount(), a.signalCount())), a.sampleRate());
}

}  // namespace quavix
