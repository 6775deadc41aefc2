/// @brief Fuzzes the meter's answers to every exchange of a session with one meter.
#include "meter_answer_bridge.h"
#include "meter_session.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quavix::fuzzing::MeterAnswerBridge bridge({data, size});
    quavix::fuzzing::SteppingClock clock;
    quavix::fuzzing::RunMeterSession(bridge, clock);
    return 0;
}
