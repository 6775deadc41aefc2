/// @brief Writes a seed of fuzz_meter_answers: a simulated meter's answers to the fuzzed session,
/// in the input form of MeterAnswerBridge.
/// usage: record_meter_answers SIMULATION-TEXT OUTPUT-FILE
#include "meter_answer_bridge.h"
#include "meter_session.h"

#include "device/simulation/simulated_bridge.h"
#include "device/simulation/simulation_text.h"

#include <cstdio>
#include <vector>

namespace {

using namespace quavix;

// Forwards every call to the simulated meter and turns its answers into the input that
// MeterAnswerBridge replays: a data block's bytes as they are, and one byte per answer header, 0
// for a done status and kFirstRefusal for any other. On replay 0 becomes a well-formed done
// header, and kFirstRefusal a header whose status is that byte value, so which refusal the meter
// gave is not kept.
class RecordingBridge final : public UsbBridge {
public:
    explicit RecordingBridge(SimulatedBridge& meter) : meter_(meter) {}
    std::vector<std::uint8_t> answers;

    int GetNumDevices(std::uint32_t& count) override { return meter_.GetNumDevices(count); }
    int GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer,
                         std::uint32_t option) override {
        return meter_.GetProductString(index, buffer, option);
    }
    int Open(std::uint32_t index, BridgeHandle& handle) override { return meter_.Open(index, handle); }
    int Close(BridgeHandle handle) override { return meter_.Close(handle); }
    int Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& written,
              std::uint32_t timeoutMs) override {
        // Tracked with the same RequestTracker the replay bridge uses, so both sort the following
        // reads into data blocks and headers alike.
        requests_.Written(data);
        return meter_.Write(handle, data, written, timeoutMs);
    }
    int Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead,
             std::uint32_t timeoutMs) override {
        const int status = meter_.Read(handle, buffer, bytesRead, timeoutMs);
        // A failed read adds nothing to the recording.
        if (status != 0) return status;
        // Asked once for each successful read, in order, because it counts the data phase down by
        // the read size.
        if (requests_.ReadsData(buffer.size())) {
            answers.insert(answers.end(), buffer.begin(), buffer.end());
        } else {
            const bool done = wire::GetU16(buffer, 12) == kStatusDone;
            answers.push_back(done ? 0 : fuzzing::MeterAnswerBridge::kFirstRefusal);
        }
        return 0;
    }

private:
    SimulatedBridge& meter_;
    fuzzing::RequestTracker requests_;
};

}  // namespace

// Returns 2 without exactly two arguments or when the simulation text gives no meter, and 1 when
// the output file cannot be opened or closed.
int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const auto parsed = ParseSimulation(argv[1]);
    if (!parsed.meter) return 2;
    // One clock drives both the simulated meter and the session, so every wait of the host moves
    // the meter's time on as well.
    fuzzing::SteppingClock clock;
    SimulatedBridge simulated(clock);
    simulated.Attach(*parsed.meter);
    RecordingBridge recorder(simulated);
    fuzzing::RunMeterSession(recorder, clock);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) return 1;
    std::fwrite(recorder.answers.data(), 1, recorder.answers.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
