/// @brief Fuzzes the data-file readers: the header, then the voltage column into an analyser.
#include "analysis/flicker_analyser.h"
#include "analysis/measurement_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto header = quavix::ReadMeasurementHeader(text);
    if (!header) return 0;
    // The voltage reader stops at the analyser's capacity; a small analyser keeps each run fast
    // while still letting a long file run past it.
    const auto analyser = quavix::CreateAnalyser(std::min<std::uint32_t>(header->sampleCount, 4096),
                                                 header->sampleRate, 100, 1000.0);
    if (analyser) quavix::ReadMeasurementVoltages(text, *analyser);
    return 0;
}
