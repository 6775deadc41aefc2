/// @brief Speed of moving a flicker block through the simulated bridge with the full protocol.
#include "device/device_protocol.h"
#include "device/device_record.h"
#include "device/meter_operations.h"
#include "device/simulation/simulated_bridge.h"
#include "device/usb_transport.h"
#include "device/virtual_clock.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// FlickerStart, the status wait and the read of the block in 1024-byte chunks; the simulated
// meter finishes sampling at once, so what is measured is the data movement and the protocol.
void BM_FetchFlickerBlock(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    quavix::VirtualClock clock;
    quavix::SimulatedBridge bridge(clock);
    quavix::SimulatedMeterConfig config;
    config.timeScale = 0.0;
    config.light.sines = {{100.0, 0.3}};
    bridge.Attach(config);
    quavix::UsbTransport transport(bridge);
    quavix::DeviceRecord record(transport, clock);
    transport.Open(record.bridgeHandle, 0);
    if (!quavix::QueryProtocolVersion(record) || !quavix::ReadConfig(record)) {
        state.SkipWithError("the simulated meter did not answer");
        return;
    }
    std::vector<std::uint16_t> samples(count);
    for (auto _ : state) {
        if (!quavix::FetchFlickerBlock(record, 0, 4096, count, samples)) state.SkipWithError("fetch failed");
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_FetchFlickerBlock)->Arg(18432)->Arg(739328)->Unit(benchmark::kMillisecond);

}  // namespace
