/*
 * Checks CurrentMeasurement and SaveMeasurementFile. RecordBlock copies a block from a source
 * analyser into the measurement's own analyser of the same settings, together with model name,
 * serial number and time. SaveMeasurementFile writes this as tab-separated lines ending in CR LF:
 * a header, a time/voltage column and an Hz/amplitude column. The text is read back through
 * ReadMeasurementText and FillAnalyser. The tests cover a byte-exact file in two locales, the line
 * layout of a full capture, filtered signals, refusals, snapshot copies, and saves that fail
 * part-way without leaving a partial file.
 */
#include "analysis/measurement_file.h"
#include "analysis/measurement_reader.h"
#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <optional>
#include <vector>

namespace quavix {
namespace {

using testing::ReadWholeFile;

class TankTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The timezone is fixed to UTC so that kWhen turns into the same time text on every
        // machine.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void SaveSmallFileAndCompare();
    // Each test gets its own directory; the half-way failure test relies on it starting empty.
    const testing::ScratchDirectory scratch{"tank"};
    const std::filesystem::path& dir = scratch.path();
};

// 2016-05-03 14:22:10 UTC.
const auto kWhen = std::chrono::system_clock::from_time_t(1462285330);

// Makes a locale current for the program, as the desktop program does from its environment.
class LocaleScope {
public:
    // The current locale name is copied into a string first, because the pointer setlocale returns
    // may be overwritten by the next setlocale call.
    explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        // active_ is false when the locale is not installed; the current locale is then left
        // unchanged.
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Restores the locale that was current before, even if an assertion ended the scope early.
    ~LocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

// A tiny capture (8 samples at 8 Hz, one tap, capacity 10) with figures set by hand, saved and
// compared with a file written out by hand; numbers have a decimal point whatever the locale.
TEST_F(TankTest, SavedFileMatchesTheExpectedBytes) {
    // The German locale uses a comma as decimal separator; the saved bytes must be the same as in
    // "C".
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        const LocaleScope scope(locale);
        // A missing locale fails the test rather than silently checking only "C".
        ASSERT_TRUE(scope.active()) << locale << " is not installed (Debian package locales-all)";
        SaveSmallFileAndCompare();
    }
}

// The figures are exact binary fractions, so their six-decimal text is the same wherever it is
// printed. The 8-sample analyser has a capacity of 10, and all ten samples are set.
void TankTest::SaveSmallFileAndCompare() {
    auto source = CreateAnalyser(8, 8, 1, 1.0, false);
    ASSERT_EQ(source->capacity(), 10u);
    source->spectrum().RunFft(std::vector<float>(8, 1.0f));
    for (std::size_t i = 0; i < 10; ++i) source->volts()[i] = 0.25f * static_cast<float>(i);
    source->fundamentalHz = 3.0f;
    source->rmsRatio = 0.25f;
    source->rmsDb = -6.5f;
    source->jeitaRatio = 0.125f;
    source->jeitaDb = -18.0625f;
    source->vesaDb = -15.0625f;
    source->fmaRatio = 0.5f;
    source->vesaRatio = 0.1875f;
    source->contrast = 0.75f;
    source->contrastDb = -1.25f;
    source->minVolts = 0.5f;
    source->maxVolts = 1.5f;
    source->percentFlicker = 0.5f;
    source->flickerIndex = 0.15625f;
    source->meanVolts = 1.0f;
    source->svm = 2.25f;
    source->acDcRatio = 0.5f;

    CurrentMeasurement tank;
    tank.SetAnalyser(CreateAnalyser(8, 8, 1, 1.0, false));
    ASSERT_TRUE(tank.RecordBlock(*source, "TX4-AX", "SIM00001", kWhen));
    // gainIndex is set after recording; the saved file shows the value the measurement holds when
    // it is saved.
    tank.analyser()->gainIndex = 2;
    EXPECT_EQ(tank.timeText(), "2016/05/03_14:22:10");
    ASSERT_TRUE(SaveMeasurementFile(tank, dir / "small.xls"));
    // The locale in use is printed on a mismatch, so a failure shows which of the two passes
    // broke.
    EXPECT_EQ(ReadWholeFile(dir / "small.xls"), ReadWholeFile(QUAVIX_TEST_DATA "/tank_small.xls")) << std::setlocale(LC_ALL, nullptr);
}

// A 100 Hz sine of amplitude 0.5 around 1.0 V, at 32768 samples per second, fills the whole
// capacity.
TEST_F(TankTest, DefaultCaptureSavesEveryLineAndReadsBack) {
    auto source = CreateAnalyser(16384, 32768, 100, 1000);
    for (std::size_t i = 0; i < source->capacity(); ++i)
        source->volts()[i] = static_cast<float>(1.0 + 0.5 * std::sin(2 * std::numbers::pi * 100.0 * i / 32768));
    source->Analyse(false);
    CurrentMeasurement tank;
    tank.SetAnalyser(CreateAnalyser(16384, 32768, 100, 1000));
    ASSERT_TRUE(tank.RecordBlock(*source, "TX4-AX", "SIM00001", kWhen));
    tank.analyser()->gainIndex = 1;
    ASSERT_TRUE(SaveMeasurementFile(tank, dir / "capture.xls"));

    const std::string text = ReadWholeFile(dir / "capture.xls");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    // The file holds 25 header lines, one line between sections, the Time/Voltage heading, 18432
    // time rows (one per stored sample, the full capacity), one more line between sections and the
    // Hz heading, then 8192 spectrum rows (half of 16384).
    ASSERT_EQ(lines.size(), 25u + 1 + 1 + 18432 + 1 + 1 + 8192);
    // The file stores gainIndex plus one, so an index of 1 is written as gain 2 and read back as
    // 1.
    EXPECT_EQ(lines[24], "gain\t2");
    EXPECT_EQ(lines[26], "Time(sec)\tVoltage");
    EXPECT_EQ(lines[27].substr(0, 9), "0.000000\t");
    // The second sample lies at 1/32768 ≈ 0.0000305 s, printed with six decimals as 0.000031.
    EXPECT_EQ(lines[28].substr(0, 9), "0.000031\t");
    EXPECT_EQ(lines[27 + 18432 + 1], "Hz\tAmplitude");
    // Bin spacing is 32768/16384 = 2 Hz, so spectrum row 50 is 100 Hz, where the sine's amplitude
    // of 0.5 appears.
    EXPECT_EQ(lines[27 + 18432 + 2 + 50], "100.000000\t0.500000");

    const FileMeasurement read = ReadMeasurementText(text, 100);
    ASSERT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(read.header.sampleCount, 16384u);
    EXPECT_EQ(read.header.sampleRate, 32768u);
    EXPECT_EQ(read.header.gainIndex, 1);
    EXPECT_EQ(read.modelName, "TX4-AX");
    EXPECT_EQ(read.serialNumber, "SIM00001");
    EXPECT_EQ(read.timeText, "2016/05/03_14:22:10");
    auto loaded = CreateAnalyser(16384, 32768, 100, 1000);
    ASSERT_TRUE(FillAnalyser(read, *loaded));
    EXPECT_EQ(loaded->signalCount(), source->capacity());
    // A tolerance of 5e-7 covers rounding voltages of about 1 V to six decimals.
    for (std::size_t i = 0; i < source->capacity(); ++i) ASSERT_NEAR(loaded->volts()[i], source->volts()[i], 5e-7) << i;
    loaded->Analyse(false);
    EXPECT_NEAR(loaded->percentFlicker, source->percentFlicker, 1e-5);
}

// With the filter on, a block holds its filtered signal and, behind it, what the filter's settling
// left: only the signal is saved, so a file never mixes filtered and unfiltered samples.
TEST_F(TankTest, AFilteredCaptureSavesItsFilteredSignalOnly) {
    auto source = CreateAnalyser(1024, 8192, 100, 1000);
    for (std::size_t i = 0; i < source->capacity(); ++i) source->volts()[i] = 1.0f + (i % 2 == 0 ? 0.25f : -0.25f);
    ASSERT_TRUE(source->Analyse(true));
    ASSERT_EQ(source->signalCount(), source->capacity() - 100);
    CurrentMeasurement tank;
    tank.SetAnalyser(CreateAnalyser(1024, 8192, 100, 1000));
    ASSERT_TRUE(tank.RecordBlock(*source, "TX4-AX", "SIM00001", kWhen));
    ASSERT_TRUE(SaveMeasurementFile(tank, dir / "filtered.xls"));
    const FileMeasurement read = ReadMeasurementText(ReadWholeFile(dir / "filtered.xls"), 100);
    ASSERT_TRUE(read.ok()) << read.problem;
    // An alternation of every other sample at 8192 Hz is 4096 Hz.
    ASSERT_EQ(read.volts.size(), source->capacity() - 100);
    // The 4096 Hz alternation lies far above the cut-off: every saved sample is the steady level.
    for (const float v : read.volts) ASSERT_NEAR(v, 1.0f, 2e-3);
}

// A measurement without an analyser refuses both recording and saving. An analyser of a different
// sample count (2048 against 1024) refuses the block and keeps no identity, and none of the
// refused saves creates a file.
TEST_F(TankTest, RecordsOnlyIntoAnAnalyserOfTheSameSettingsAndSavesOnlyAMeasurement) {
    auto source = CreateAnalyser(1024, 8192, 100, 1000);
    CurrentMeasurement tank;
    EXPECT_FALSE(tank.RecordBlock(*source, "M", "S"));
    EXPECT_EQ(SaveMeasurementFile(tank, dir / "none.xls").problem, "there is no measurement");
    tank.SetAnalyser(CreateAnalyser(2048, 8192, 100, 1000));
    EXPECT_FALSE(tank.RecordBlock(*source, "M", "S"));
    EXPECT_TRUE(tank.modelName().empty());
    // An analyser made for the settings holds zeros, not a measurement: nothing is saved of it.
    EXPECT_FALSE(tank.measured());
    EXPECT_EQ(SaveMeasurementFile(tank, dir / "empty.xls").problem, "there is no measurement");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.xls"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.xls"));
    tank.SetAnalyser(CreateAnalyser(1024, 8192, 100, 1000));
    ASSERT_TRUE(tank.RecordBlock(*source, "M", "S"));
    EXPECT_TRUE(tank.measured());
    // The problem text of a failed open is the system's error message.
    EXPECT_EQ(SaveMeasurementFile(tank, dir / "missing-folder" / "x.xls").problem, "No such file or directory");
}

// A snapshot keeps the measurement as it was when taken, whatever is recorded afterwards.
TEST_F(TankTest, ASnapshotIsACopyLaterRecordingsLeaveAlone) {
    auto source = CreateAnalyser(1024, 8192, 100, 1000);
    for (std::size_t i = 0; i < source->capacity(); ++i) source->volts()[i] = 1.0f + 0.5f * std::sin(0.1f * i);
    source->Analyse(false);
    CurrentMeasurement tank;
    EXPECT_FALSE(tank.Snapshot());
    tank.SetAnalyser(CreateAnalyser(1024, 8192, 100, 1000));
    ASSERT_TRUE(tank.RecordBlock(*source, "TX4-AX", "SIM00001", kWhen));
    tank.analyser()->gainIndex = 3;
    const auto snapshot = tank.Snapshot();
    ASSERT_TRUE(snapshot);
    const float flicker = source->percentFlicker;
    std::fill(source->volts().begin(), source->volts().end(), 2.0f);
    source->Analyse(false);
    ASSERT_TRUE(tank.RecordBlock(*source, "TX4-BX", "SIM00002", kWhen));
    const FlickerAnalyser& kept = *snapshot->analyser();
    EXPECT_EQ(kept.percentFlicker, flicker);
    EXPECT_EQ(kept.gainIndex, 3);
    // Exact equality holds because the copy keeps the same float computed by the same expression.
    EXPECT_EQ(kept.volts()[5], 1.0f + 0.5f * std::sin(0.5f));
    EXPECT_EQ(snapshot->modelName(), "TX4-AX");
    EXPECT_EQ(snapshot->serialNumber(), "SIM00001");
    EXPECT_TRUE(snapshot->measured());
}

// A save that fails half-way (here: the file size limit, which holds for root too) leaves the
// file that was there as it was, and no new or temporary file.
TEST_F(TankTest, ASaveThatFailsHalfWayLeavesNoPartOfTheFile) {
    CurrentMeasurement tank;
    tank.SetMeasurement(CreateAnalyser(16384, 32768, 100, 1000), "M", "S", "T");  // about 700 kB of text
    std::ofstream(dir / "kept.xls", std::ios::binary) << "old";
    std::optional<quavix::testing::FileSizeLimit> limit(std::in_place, 64 * 1024);
    const SaveResult overwrite = SaveMeasurementFile(tank, dir / "kept.xls");
    const SaveResult fresh = SaveMeasurementFile(tank, dir / "fresh.xls");
    // The limit is lifted before the checks, so the last save can write the whole file.
    limit.reset();
    EXPECT_EQ(overwrite.problem, "File too large");
    EXPECT_EQ(fresh.problem, "File too large");
    EXPECT_EQ(ReadWholeFile(dir / "kept.xls"), "old");
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::filesystem::path>{"kept.xls"});

    ASSERT_TRUE(SaveMeasurementFile(tank, dir / "kept.xls"));
    EXPECT_EQ(ReadWholeFile(dir / "kept.xls").substr(0, 10), "Model Name");
}

}  // namespace
}  // namespace quavix
