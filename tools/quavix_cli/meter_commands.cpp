/// @brief quavix-cli devices, measure and pstlm: the commands that talk to meters.
#include "analysis/measurement_file.h"
#include "analysis/limits.h"
#include "analysis/pstlm.h"
#include "arguments.h"
#include "capture/pstlm_worker.h"
#include "cli_error.h"
#include "commands.h"
#include "dark_calibration.h"
#include "capture_settings.h"
#include "figure_output.h"
#include "meter_session.h"
#include "verdict_output.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace quavix::cli {

namespace {

// The block as last analysed, with the meter's identity, ready to be saved.
CurrentMeasurement RecordedBlock(const FlickerAnalyser& block, const DeviceRecord& meter) {
    // Builds a new analyser with the block's sample count, rate, filter taps and cutoff, then
    // records the block into it with the meter's model and serial. A failed allocation or a failed
    // recording ends in a CliError, so callers get either a full copy or no copy.
    CurrentMeasurement tank;
    tank.SetAnalyser(CreateAnalyser(block.sampleCount(), block.sampleRate(), block.filter().taps(),
                                    block.filter().cutoffHz));
    if (!tank.analyser() || !tank.RecordBlock(block, meter.modelName, meter.meterSerial))
        throw CliError{kExitFailure, "no memory to save the block"};
    // The gain index is set on the copy from the block, so the saved file carries the gain the
    // block was captured at.
    tank.analyser()->gainIndex = block.gainIndex;
    return tank;
}

// Any failure from SaveMeasurementFile becomes a CliError that names the path and the problem it
// reports.
void Save(const std::string& path, const CurrentMeasurement& tank) {
    if (const SaveResult saved = SaveMeasurementFile(tank, path); !saved)
        throw CliError{kExitFailure, path + ": cannot be written: " + saved.problem};
}

// Writes members into the JSON object the caller has already opened, and the caller closes it. The
// four gains go into a nested object under the keys x, y, z and l.
void MeterJson(JsonWriter& json, const DeviceRecord& d) {
    json.Key("meterSerial");
    json.String(d.meterSerial);
    json.Key("bridgeSerial");
    json.String(d.bridgeSerial);
    json.Key("modelName");
    json.String(d.modelName);
    json.Key("modelCode");
    json.Integer(d.modelCode);
    json.Key("hwVersion");
    json.String(d.hwVersionText);
    json.Key("fwVersion");
    json.String(d.fwVersionText);
    json.Key("wavelengthStart");
    json.Integer(d.wavelengthStart);
    json.Key("wavelengthEnd");
    json.Integer(d.wavelengthEnd);
    json.Key("hasShutter");
    json.Bool(d.hasShutter);
    json.Key("gains");
    json.BeginObject();
    for (auto [key, value] : {std::pair{"x", d.gainX}, {"y", d.gainY}, {"z", d.gainZ}, {"l", d.gainL}}) {
        json.Key(key);
        json.Number(value);
    }
    json.EndObject();
}

// Gives one text line per meter, ending in a newline, with the gains to three decimals and the
// wavelength range as start-end nm.
std::string MeterText(const DeviceRecord& d) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s  %s (code %u)  %s  %s  %d-%d nm  shutter %s  gains X %.3f Y %.3f Z %.3f L %.3f  bridge %s\n",
                  d.meterSerial.c_str(), d.modelName.c_str(), d.modelCode, d.hwVersionText.c_str(),
                  d.fwVersionText.c_str(), d.wavelengthStart, d.wavelengthEnd, d.hasShutter ? "yes" : "no", d.gainX,
                  d.gainY, d.gainZ, d.gainL, d.bridgeSerial.c_str());
    return text;
}

}  // namespace

// The JSON document is always built but printed only with --json. Without it, each meter's line is
// printed as the list is walked.
int RunDevices(const std::vector<std::string>& words) {
    const Arguments args(words, kMeterOptions, {"--json"});
    args.RefuseWords();
    MeterSession session = OpenMeters(args);
    JsonWriter json;
    json.BeginObject();
    json.Key("devices");
    json.BeginArray();
    int count = 0;
    // count is incremented in the loop step, so it ends as the number of meters listed. It is used
    // only to print "no meter found" in text mode.
    for (auto d = session.list->Head(); d; d = session.list->Next(*d), ++count) {
        if (args.Has("--json")) {
            json.BeginObject();
            MeterJson(json, *d);
            json.EndObject();
        } else {
            std::printf("%s", MeterText(*d).c_str());
        }
    }
    json.EndArray();
    json.EndObject();
    if (args.Has("--json"))
        std::printf("%s\n", json.str().c_str());
    else if (count == 0)
        std::printf("no meter found\n");
    return 0;
}

// Captures up to --count blocks from the first meter. Each block is analysed, assessed and
// printed, as text or as one element of a JSON array, and with --save the last good block is
// written to a file.
int RunMeasure(const std::vector<std::string>& words) {
    std::set<std::string> options = WithMeterOptions({"--count", "--save"});
    options.insert(kCaptureOptions.begin(), kCaptureOptions.end());
    const Arguments args(words, options, {"--json", "--dark"});
    args.RefuseWords();
    const CaptureSettings settings = ReadCaptureSettings(args);
    const auto [rate, samples, autoGain, gainIndex, filter] = settings;
    // The number of blocks, from 1 to 1000000, and 1 when --count is not given.
    const auto count = args.Integer("--count", 1, 1, 1000000);

    MeterSession session = OpenMeters(args);
    const auto meter = FirstMeter(session);
    // The slot is looked up once from the bridge serial and reused for every capture.
    const int slot = session.list->SlotForSerial(meter->bridgeSerial);
    // One analyser is allocated for the whole run, and each capture overwrites it.
    auto block = CreateAnalyser(samples, rate, 100, filter.cutoffHz);
    if (!block) throw CliError{kExitFailure, "no memory for " + std::to_string(samples) + " samples"};
    // Dark calibration happens once, before the first block, and its offsets are reported with the
    // meter.
    const auto darkOffsets = DarkCalibrationFor(args, session, *meter, *block);

    JsonWriter json;
    json.BeginObject();
    MeterJson(json, *meter);
    DarkOffsetsJson(json, darkOffsets);
    json.Key("blocks");
    json.BeginArray();
    // A meter that fails part-way loses none of the blocks before: they are printed and the last
    // of them saved, and only then does the command fail.
    // A failed capture may have overwritten part of the block, so the block to save is copied as
    // soon as it has been analysed.
    const auto savePath = args.Value("--save");
    std::optional<CurrentMeasurement> last;
    long long captured = 0;
    // The loop stops when count blocks are done or at the first failed capture. For example, with
    // --count 5 and a failure on the third capture, captured stays 2 and the error below names
    // block 3.
    while (captured < count && session.list->CaptureFlicker(slot, autoGain, gainIndex, *block)) {
        const long long k = ++captured;
        // With auto gain, the gain is the one the meter's sampler holds after the capture.
        // Otherwise it is the fixed gainIndex that was asked for.
        block->gainIndex = autoGain ? meter->sampler.gainIndex : gainIndex;
        block->Analyse(filter.on);
        if (savePath) last = RecordedBlock(*block, *meter);
        const Assessment assessment = Assess(*block, std::nullopt, CaptureContext(meter->sampler, block->gainIndex));
        if (args.Has("--json")) {
            json.BeginObject();
            json.Key("block");
            json.Integer(k);
            json.Key("gainIndex");
            json.Integer(block->gainIndex);
            FiguresJson(json, *block, std::nullopt);
            VerdictsJson(json, assessment);
            json.EndObject();
        } else {
            // The gain is printed counted from 1, while gainIndex counts from 0.
            std::printf("Block %lld from %s: %u samples at %u Hz, gain %d\n%s", k, meter->meterSerial.c_str(), samples,
                        rate, block->gainIndex + 1, FiguresText(*block, std::nullopt).c_str());
            std::printf("%s", VerdictsText(assessment).c_str());
        }
    }
    json.EndArray();
    json.EndObject();
    if (args.Has("--json")) std::printf("%s\n", json.str().c_str());
    // Flushed before the save and before any error, so the printed blocks come out even when the
    // command then fails.
    std::fflush(stdout);
    if (savePath && last) Save(*savePath, *last);
    if (captured < count) throw CliError{kExitFailure, "the meter failed during block " + std::to_string(captured + 1)};
    return 0;
}

// Captures one long PstLM block on a PstLmWorker thread while this thread prints a progress
// percentage to stderr every 200 ms. Then it assesses the block with the PstLM value and prints
// it, and saves it with --save.
int RunPstLM(const std::vector<std::string>& words) {
    const Arguments args(words, WithMeterOptions({"--save"}), {"--json", "--dark"});
    args.RefuseWords();
    MeterSession session = OpenMeters(args);
    const auto meter = FirstMeter(session);
    auto block = CreateAnalyser(737280, kPstRate, 100, 1000);
    if (!block) throw CliError{kExitFailure, "no memory for the PstLM block"};
    const auto darkOffsets = DarkCalibrationFor(args, session, *meter, *block);

    std::optional<PstLmResult> result;
    // Atomic because the worker thread writes it and this thread reads it.
    std::atomic<bool> captured{false};
    {
        // The worker exists only inside this scope, so result and captured are read after it is
        // gone.
        PstLmWorker worker(
            [&](int slot, bool autoGain, int gain, FlickerAnalyser& a, const std::atomic<bool>& cancel) {
                // The worker's cancel flag is passed to CaptureFlicker, and the outcome is stored
                // for the check after the scope.
                captured = session.list->CaptureFlicker(slot, autoGain, gain, a, &cancel);
                return captured.load();
            },
            [&](const PstLmResult& r) { result = r; });
        const auto start = session.clock().Now();
        // The expected capture time in seconds is the block's capacity divided by its sample rate.
        const double seconds = static_cast<double>(block->capacity()) / block->sampleRate();
        worker.Request({.slot = session.list->SlotForSerial(meter->bridgeSerial), .analyser = block.get()});
        while (worker.running()) {
            const double elapsed = std::chrono::duration<double>(session.clock().Now() - start).count();
            // The percentage is capped at 99 while the worker runs, and 100 is printed only after
            // it stops.
            std::fprintf(stderr, "\rPstLM capture: %3.0f %%", std::min(99.0, 100.0 * elapsed / seconds));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::fprintf(stderr, "\rPstLM capture: 100 %%\n");
    }
    // A failed capture and a capture from which no PstLM came are reported as separate errors.
    if (!captured) throw CliError{kExitFailure, "the meter failed during the PstLM capture"};
    if (!result || !result->pst) throw CliError{kExitFailure, "PstLM could not be computed from the capture"};

    // The gain index is taken from the sampler, because the capture was requested without a fixed
    // gain.
    block->gainIndex = meter->sampler.gainIndex;
    const Assessment assessment = Assess(*block, result->pst, CaptureContext(meter->sampler, block->gainIndex));
    if (args.Has("--json")) {
        JsonWriter json;
        json.BeginObject();
        MeterJson(json, *meter);
        DarkOffsetsJson(json, darkOffsets);
        FiguresJson(json, *block, result->pst);
        VerdictsJson(json, assessment);
        json.EndObject();
        std::printf("%s\n", json.str().c_str());
    } else {
        std::printf("PstLM from %s: %u samples at %u Hz\n%s", meter->meterSerial.c_str(), block->sampleCount(),
                    block->sampleRate(), FiguresText(*block, result->pst).c_str());
        std::printf("%s", VerdictsText(assessment).c_str());
    }
    // The save comes after the output, so the figures are printed even when the file cannot be
    // written.
    if (const auto path = args.Value("--save")) Save(*path, RecordedBlock(*block, *meter));
    return 0;
}

}  // namespace quavix::cli
