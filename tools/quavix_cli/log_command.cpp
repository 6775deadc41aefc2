/// @brief quavix-cli log: one capture per interval of wall-clock time, a row for each, written as
/// soon as it is taken.
#include "arguments.h"
#include "capture_settings.h"
#include "cli_error.h"
#include "colour/colour_calculator.h"
#include "commands.h"
#include "csv_destination.h"
#include "dark_calibration.h"
#include "interruption.h"
#include "meter_session.h"
#include "series/csv_text.h"
#include "series/series_row.h"
#include "series_output.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace quavix::cli {

namespace {

using Clock = std::chrono::steady_clock;

// The seconds in a 366-day year, the upper bound for both --interval and --duration.
constexpr double kLongestSeconds = 366.0 * 24 * 3600;
// A wait sleeps in slices of at most this length, so an interrupt is noticed within about 50 ms.
constexpr auto kWaitSlice = std::chrono::milliseconds(50);

// Waits until `when`, or until the log is interrupted; false then.
bool WaitUntil(Clock::time_point when) {
    // The last slice is shortened to the time left, so the wait does not overshoot `when`.
    while (!interrupted && Clock::now() < when)
        std::this_thread::sleep_for(std::min<Clock::duration>(kWaitSlice, when - Clock::now()));
    return !interrupted;
}

// Where the rows go: CSV to a file or to stdout, JSON Lines to stdout; every row is flushed at
// once, so that whatever ends the log, the rows taken so far are kept.
class RowSink {
public:
    // The CSV header is written once, when the sink is made, before any row.
    RowSink(const Arguments& args, SeriesColumnSet columns) : columns_(columns), json_(args.Has("--json")), csv_(args) {
        csv_.Put(CsvLine(SeriesColumnNames(columns_)));
    }
    void Row(const SeriesRow& row) {
        if (csv_.wanted()) csv_.Put(CsvLine(SeriesCells(row, columns_)));
        if (json_) PutFlushed(stdout, SeriesRowJson(row, columns_) + "\n");
    }

private:
    SeriesColumnSet columns_;
    bool json_;
    CsvDestination csv_;
};

// The leading "\r" rewrites the same terminal line. Elapsed time shows as h:mm:ss; for example,
// 3725 s prints as 1:02:05. With --count the progress counts rows, and with --duration it counts
// seconds against the total.
void Progress(long long rows, long long count, double seconds, double duration) {
    const auto s = static_cast<long long>(seconds);
    if (count > 0)
        std::fprintf(stderr, "\rlog: %lld of %lld rows, %lld:%02lld:%02lld ", rows, count, s / 3600, s / 60 % 60, s % 60);
    else
        std::fprintf(stderr, "\rlog: %lld rows, %lld:%02lld:%02lld of %.0f s ", rows, s / 3600, s / 60 % 60, s % 60,
                     duration);
}

}  // namespace

int RunLog(const std::vector<std::string>& words) {
    std::set<std::string> options = WithMeterOptions({"--interval", "--count", "--duration", "--csv"});
    options.insert(kCaptureOptions.begin(), kCaptureOptions.end());
    const Arguments args(words, options, {"--json", "--dark", "--illuminance"});
    args.RefuseWords();
    if (!args.Value("--interval")) throw CliError{kExitUsage, "log needs --interval SECONDS"};
    // Exactly one of --count and --duration must be given; both or neither is a usage error.
    if (args.Value("--count").has_value() == args.Value("--duration").has_value())
        throw CliError{kExitUsage, "log needs either --count N or --duration SECONDS"};
    const double interval = args.Real("--interval", 1.0, 0.001, kLongestSeconds);
    // When --count is absent, count stays 0, and the loop below treats 0 as duration mode.
    const long long count = args.Integer("--count", 0, 1, 100000000);
    const double duration = args.Real("--duration", 0.0, 0.001, kLongestSeconds);
    const CaptureSettings settings = ReadCaptureSettings(args);
    const SeriesColumnSet columns{.illuminance = args.Has("--illuminance")};

    MeterSession session = OpenMeters(args);
    const auto meter = FirstMeter(session);
    const int slot = session.list->SlotForSerial(meter->bridgeSerial);
    // One analyser with 100 taps is made and reused for every capture, so each row overwrites the
    // last block.
    auto block = CreateAnalyser(settings.samples, settings.rate, 100, settings.filter.cutoffHz);
    if (!block) throw CliError{kExitFailure, "no memory for " + std::to_string(settings.samples) + " samples"};
    DarkCalibrationFor(args, session, *meter, *block);
    RowSink sink(args, columns);
    // The colour calculator exists only with --illuminance, and only then is it dereferenced.
    const auto colour = columns.illuminance ? CreateColourCalculator() : nullptr;
    ColourFigures figures;

    // Ctrl-C (or a polite kill) ends the log after the row in hand; a capture under way gives up.
    CatchInterruptions();
    // Progress is shown only when stderr is a terminal, so redirected logs get no "\r" lines.
    const bool progress = ::isatty(STDERR_FILENO);
    const Clock::time_point start = Clock::now();
    bool lost = false;
    long long rows = 0;
    // With a count, the loop runs k = 0 to count-1. With count 0 it runs until the duration check
    // below breaks out.
    for (long long k = 0; count == 0 || k < count; ++k) {
        // Due times are counted from the start as k*interval, not from the previous capture, so a
        // slow capture does not shift later rows. A row that falls behind is taken at once. For
        // example, with an interval of 2.5 s, row 4 is due at 10 s.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(k * interval));
        // The first row due at or after the duration is not taken. For example, a duration of 10 s
        // with an interval of 3 s gives rows at 0, 3, 6 and 9 s.
        if (count == 0 && k * interval >= duration) break;
        if (!WaitUntil(due)) break;
        // The row's clock time comes from the system clock, while elapsed seconds come from the
        // steady clock.
        const auto taken = std::chrono::system_clock::now();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // The capture is given `interrupted` as its cancel flag. A failure after an interrupt
        // counts as a plain stop, not as a lost meter.
        if (!session.list->CaptureFlicker(slot, settings.autoGain, settings.gainIndex, *block, &interrupted)) {
            lost = !interrupted;
            break;
        }
        // With automatic gain, the range the sampler settled on is recorded; otherwise the fixed
        // range is used.
        block->gainIndex = settings.autoGain ? meter->sampler.gainIndex : settings.gainIndex;
        block->Analyse(settings.filter.on);
        // Rows from a log carry no PstLM, and the assessment runs without one.
        SeriesRow row =
            MeasuredRow(*block, std::nullopt, Assess(*block, std::nullopt, CaptureContext(meter->sampler, block->gainIndex)));
        row.time = IsoTime(taken);
        row.elapsedSeconds = elapsed;
        if (columns.illuminance) {
            // The spectral reading comes after the capture, on the same slot.
            const auto reading = session.list->ReadIlluminance(slot);
            if (!reading) {
                lost = !interrupted;
                break;
            }
            row.illuminance = reading->illuminance;
            colour->ComputeReading(*reading, figures);
            row.cct = figures.cct;
            row.duv = figures.duv;
            // Ra is filled only when the calculator produced CRI figures.
            if (figures.cri) row.ra = figures.cri->ra;
        }
        sink.Row(row);
        ++rows;
        if (progress) Progress(rows, count, elapsed, duration);
    }
    // Ends the progress line so later stderr output starts on a fresh line.
    if (progress) std::fprintf(stderr, "\n");
    // The rows already taken were written and flushed by the sink, so the error message can say
    // they are kept.
    if (lost)
        throw CliError{kExitFailure, "the meter failed after " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                                         "; every row taken is written"};
    return 0;
}

}  // namespace quavix::cli
