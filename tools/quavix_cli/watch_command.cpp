/// @brief quavix-cli watch: one line per meter found or lost, as it happens.
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "interruption.h"
#include "json_writer.h"
#include "meter_session.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace quavix::cli {

namespace {

constexpr std::chrono::milliseconds kPollInterval{300};
constexpr long long kMaxSeconds = 366LL * 24 * 3600;

struct MeterSeen {
    std::string meterSerial;
    std::string modelName;
};

void Report(bool json, double seconds, const char* event, const std::string& bridgeSerial, const MeterSeen& meter) {
    if (json) {
        JsonWriter line;
        line.BeginObject();
        line.Key("time");
        line.Number(seconds);
        line.Key("event");
        line.String(event);
        line.Key("bridgeSerial");
        line.String(bridgeSerial);
        line.Key("meterSerial");
        line.String(meter.meterSerial);
        line.Key("modelName");
        line.String(meter.modelName);
        line.EndObject();
        std::printf("%s\n", line.str().c_str());
    } else {
        std::printf("%10.3f  %-5s  %s  %s  %s\n", seconds, event, bridgeSerial.c_str(), meter.meterSerial.c_str(),
                    meter.modelName.c_str());
    }
    // Whoever reads the lines (a production line's script) learns of each one at once.
    std::fflush(stdout);
}

}  // namespace

int RunWatch(const std::vector<std::string>& words) {
    const Arguments args(words, WithMeterOptions({"--seconds"}), {"--json"});
    args.RefuseWords();
    const bool bounded = args.Value("--seconds").has_value();
    const auto limit = std::chrono::seconds(args.Integer("--seconds", 0, 1, kMaxSeconds));
    const bool json = args.Has("--json");

    // Ctrl-C (and a polite kill) end the watch after the current poll, closing the meters.
    CatchInterruptions();

    // Time counts from the start of the watch, the opening of the meters found first included: on
    // the steady clock, or on the simulated one, whose origin is when its meter was plugged in.
    const auto startedAt = SteadyDeviceClock().Now();
    MeterSession session = OpenMeters(args);
    DeviceClock& clock = session.clock();
    const auto start = session.simulatedTime ? std::chrono::nanoseconds{0} : startedAt;
    std::map<std::string, MeterSeen> seen;  // by bridge serial
    for (;;) {
        const double elapsed = std::chrono::duration<double>(clock.Now() - start).count();
        std::map<std::string, MeterSeen> now;
        for (auto d = session.list->Head(); d; d = session.list->Next(*d))
            now[d->bridgeSerial] = {d->meterSerial, d->modelName};
        for (const auto& [serial, meter] : seen)
            if (!now.count(serial)) Report(json, elapsed, "lost", serial, meter);
        for (const auto& [serial, meter] : now)
            if (!seen.count(serial)) Report(json, elapsed, "found", serial, meter);
        seen = std::move(now);

        if (interrupted || (bounded && clock.Now() - start >= limit)) break;
        clock.Wait(kPollInterval);
        // A simulated meter's clock passes its waits at once; with no end set, it keeps the pace
        // of real time instead of racing ahead.
        if (session.simulatedTime && !bounded) std::this_thread::sleep_for(kPollInterval);
        if (interrupted) break;
        session.list->MonitorPoll();
    }
    return 0;
}

}  // namespace quavix::cli
