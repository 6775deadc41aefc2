#include "analysis/measurement_file.h"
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
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void SaveSmallFileAndCompare();
    const testing::ScratchDirectory scratch{"tank"};
    const std::filesystem::path& dir = scratch.path();
};

// 2016-05-03 14:22:10 UTC.
const auto kWhen = std::chrono::system_clock::from_time_t(1462285330);

// Makes a locale current for the program, as the desktop program does from its environment.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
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
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        const LocaleScope scope(locale);
        ASSERT_TRUE(scope.active()) << locale << " is not installed (Debian package locales-all)";
        SaveSmallFileAndCompare();
    }
}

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
    tank.analyser()->gainIndex = 2;
    EXPECT_EQ(tank.timeText(), "2016/05/03_14:22:10");
    ASSERT_TRUE(SaveMeasurementFile(tank, dir / "small.xls"));
    EXPECT_EQ(ReadWholeFile(dir / "small.xls"), ReadWholeFile(QUAVIX_TEST_DATA "/tank_small.xls")) << std::setlocale(LC_ALL, nullptr);
}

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
    ASSERT_EQ(lines.size(), 25u + 1 + 1 + 18432 + 1 + 1 + 8192);
    EXPECT_EQ(lines[24], "gain\t2");
    EXPECT_EQ(lines[26], "Time(sec)\tVoltage");
    EXPECT_EQ(lines[27].substr(0, 9), "0.000000\t");
    EXPECT_EQ(lines[28].substr(0, 9), "0.000031\t");
    EXPECT_EQ(lines[27 + 18432 + 1], "Hz\tAmplitude");
    EXPECT_EQ(lines[27 + 18432 + 2 + 50], "100.000000\t0.500000");

    const auto header = ReadMeasurementHeader(text);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->sampleCount, 16384u);
    EXPECT_EQ(header->sampleRate, 32768u);
    EXPECT_EQ(header->gainIndex, 1);
    CurrentMeasurement loaded;
    loaded.SetAnalyser(CreateAnalyser(16384, 32768, 100, 1000));
    ReadMeasurementVoltages(text, *loaded.analyser());
    for (std::size_t i = 0; i < source->capacity(); ++i)
        ASSERT_NEAR(loaded.analyser()->volts()[i], source->volts()[i], 5e-7) << i;
    loaded.analyser()->Analyse(false);
    EXPECT_NEAR(loaded.analyser()->percentFlicker, source->percentFlicker, 1e-5);
}

TEST_F(TankTest, RecordsOnlyIntoAnAnalyserOfTheSameSettingsAndSavesOnlyWhereItCan) {
    auto source = CreateAnalyser(1024, 8192, 100, 1000);
    CurrentMeasurement tank;
    EXPECT_FALSE(tank.RecordBlock(*source, "M", "S"));
    EXPECT_EQ(SaveMeasurementFile(tank, dir / "none.xls").problem, "there is no measurement");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.xls"));
    tank.SetAnalyser(CreateAnalyser(2048, 8192, 100, 1000));
    EXPECT_FALSE(tank.RecordBlock(*source, "M", "S"));
    EXPECT_TRUE(tank.modelName().empty());
    EXPECT_EQ(SaveMeasurementFile(tank, dir / "missing-folder" / "x.xls").problem, "No such file or directory");
}

// A save that fails half-way (here: the file size limit, which holds for root too) leaves the
// file that was there as it was, and no new or temporary file.
TEST_F(TankTest, ASaveThatFailsHalfWayLeavesNoPartOfTheFile) {
    CurrentMeasurement tank;
    tank.SetAnalyser(CreateAnalyser(16384, 32768, 100, 1000));  // about 700 kB of text
    std::ofstream(dir / "kept.xls", std::ios::binary) << "old";
    std::optional<quavix::testing::FileSizeLimit> limit(std::in_place, 64 * 1024);
    const SaveResult overwrite = SaveMeasurementFile(tank, dir / "kept.xls");
    const SaveResult fresh = SaveMeasurementFile(tank, dir / "fresh.xls");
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

struct HeaderCase {
    const char* name;
    std::string text;
    std::optional<DataFileHeader> expected;
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }
};

class ReadHeaderCases : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReadHeaderCases, CountRateAndGain) {
    const HeaderCase& c = GetParam();
    const auto header = ReadMeasurementHeader(c.text);
    ASSERT_EQ(header.has_value(), c.expected.has_value());
    if (!header) return;
    EXPECT_EQ(header->sampleCount, c.expected->sampleCount);
    EXPECT_EQ(header->sampleRate, c.expected->sampleRate);
    EXPECT_EQ(header->gainIndex, c.expected->gainIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadHeaderCases,
    ::testing::Values(
        HeaderCase{"SamplingVariants", "Sampling Number\t4096\r\nSampling Rate\t8192\r\n", DataFileHeader{4096, 8192, 0}},
        HeaderCase{"SampleVariantsWithGain", "Sample Number\t16384.000000\r\nSample Frequency\t32768\r\ngain\t3\r\n",
                   DataFileHeader{16384, 32768, 2}},
        HeaderCase{"CommaSeparator", "Sample Number\t16384,0\r\nSample Frequency\t32768,9\r\n", DataFileHeader{16384, 32768, 0}},
        HeaderCase{"GainBeforeTheRateIsNotSeen", "gain\t4\r\nSample Number\t1024\r\nSample Frequency\t1024\r\n",
                   DataFileHeader{1024, 1024, 0}},
        HeaderCase{"InvalidSamplingNumberFallsBack", "Sampling Number\tx\r\nSample Number\t2048\r\nSample Frequency\t1\r\n",
                   DataFileHeader{2048, 1, 0}},
        HeaderCase{"ExponentIsNotANumber", "Sample Number\t1.6e4\r\nSample Frequency\t32768\r\n", std::nullopt},
        HeaderCase{"NoRate", "Sample Number\t1024\r\n", std::nullopt},
        HeaderCase{"TooFewSamples", "Sample Number\t3\r\nSample Frequency\t32768\r\n", std::nullopt},
        HeaderCase{"LargestBlock", "Sample Number\t4194304\r\nSample Frequency\t4096\r\n", DataFileHeader{4194304, 4096, 0}},
        HeaderCase{"GigabytesOfSamples", "Sample Number\t900000000\r\nSample Frequency\t4096\r\n", std::nullopt},
        HeaderCase{"ZeroRate", "Sample Number\t1024\r\nSample Frequency\t0.5\r\n", std::nullopt},
        HeaderCase{"NegativeRate", "Sample Number\t1024\r\nSample Frequency\t-8\r\n", std::nullopt},
        // Gains are 1 to 4 (a fraction is cut off); anything else is read as gain 1.
        HeaderCase{"FractionalGain", "Sample Number\t1024\r\nSample Frequency\t1024\r\ngain\t4.9\r\n",
                   DataFileHeader{1024, 1024, 3}},
        HeaderCase{"GainZero", "Sample Number\t1024\r\nSample Frequency\t1024\r\ngain\t0\r\n",
                   DataFileHeader{1024, 1024, 0}},
        HeaderCase{"GainFive", "Sample Number\t1024\r\nSample Frequency\t1024\r\ngain\t5\r\n",
                   DataFileHeader{1024, 1024, 0}},
        HeaderCase{"NegativeGain", "Sample Number\t1024\r\nSample Frequency\t1024\r\ngain\t-5\r\n",
                   DataFileHeader{1024, 1024, 0}},
        HeaderCase{"GainPastInt", "Sample Number\t1024\r\nSample Frequency\t1024\r\ngain\t2147483648\r\n",
                   DataFileHeader{1024, 1024, 0}},
        HeaderCase{"HugeGain", "Sample Number\t1024\r\nSample Frequency\t1024\r\ngain\t99999999999\r\n",
                   DataFileHeader{1024, 1024, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadMeasurementVoltages, ColumnAfterTheHeadingUpToAnEmptyLineOrTheCapacity) {
    const auto analyser = CreateAnalyser(1024, 1024, 100, 1000);  // capacity 2048
    auto volts = analyser->volts();

    ReadMeasurementVoltages("a\tb\r\nTime\tVotage\r\n0\t1.5\r\n0.1\t-0,25\r\n0.2\tbad\r\n\r\n0.3\t9\r\n", *analyser);
    EXPECT_EQ(volts[0], 1.5f);
    EXPECT_EQ(volts[1], -0.25f);
    EXPECT_EQ(volts[2], 0.0f);
    EXPECT_EQ(volts[3], 0.0f);

    ReadMeasurementVoltages("0\t2\n0\t3\n\t4\n0\t5\n", *analyser);  // no heading: from the start; a TAB line ends it
    EXPECT_EQ(volts[0], 2.0f);
    EXPECT_EQ(volts[1], 3.0f);
    EXPECT_EQ(volts[2], 0.0f);

    std::string many = "t\tVoltage\r\n";
    for (int i = 0; i < 3000; ++i) many += "0\t" + std::to_string(i) + "\r\n";
    ReadMeasurementVoltages(many, *analyser);
    EXPECT_EQ(volts[2047], 2047.0f);
}

}  // namespace
}  // namespace quavix
