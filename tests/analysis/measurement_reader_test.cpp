// Reading a data file in one pass: its header, identity lines and voltage column, and refusals
// that name the line.
#include "analysis/measurement_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace quavix {
namespace {

// A separator line, the heading and one row, appended to each header so that only the header
// decides success or refusal.
constexpr std::string_view kColumn = "\r\nTime(sec)\tVoltage\r\n0.0\t1.5\r\n";

struct HeaderCase {
    const char* name;
    std::string header;
    // No expected header means the file must be refused.
    std::optional<DataFileHeader> expected;
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }
};

class ReadHeaderCases : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReadHeaderCases, CountRateAndGain) {
    const HeaderCase& c = GetParam();
    const FileMeasurement read = ReadMeasurementText(c.header + std::string(kColumn), 100);
    ASSERT_EQ(read.ok(), c.expected.has_value()) << read.problem;
    if (!read.ok()) {
        // Every header refusal names its line.
        EXPECT_EQ(read.problem.rfind("line ", 0), 0u) << read.problem;
        return;
    }
    EXPECT_EQ(read.header.sampleCount, c.expected->sampleCount);
    EXPECT_EQ(read.header.sampleRate, c.expected->sampleRate);
    EXPECT_EQ(read.header.gainIndex, c.expected->gainIndex);
}

// The "Sampling" keys win over the "Sample" keys whatever their order, and an unreadable Sampling
// Number falls back to Sample Number. Fractions are cut off, whether written with a comma, in
// exponent form or as a rate of 0.5, which becomes zero and is refused. Four samples or more up to
// 4194304 are accepted. The file's gain is stored minus one, and only when the gain line follows
// the rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadHeaderCases,
    ::testing::Values(
        HeaderCase{"SamplingVariants", "Sampling Number\t4096\r\nSampling Rate\t8192\r\n", DataFileHeader{4096, 8192, 0}},
        HeaderCase{"SampleVariantsWithGain", "Sample Number\t16384.000000\r\nSample Frequency\t32768\r\ngain\t3\r\n",
                   DataFileHeader{16384, 32768, 2}},
        HeaderCase{"SamplingWinsOverSample",
                   "Sample Number\t1024\r\nSample Frequency\t1024\r\ngain\t2\r\nSampling Number\t2048\r\nSampling Rate\t4096\r\n"
                   "gain\t4\r\n",
                   DataFileHeader{2048, 4096, 3}},
        HeaderCase{"CommaSeparator", "Sample Number\t16384,0\r\nSample Frequency\t32768,9\r\n", DataFileHeader{16384, 32768, 0}},
        HeaderCase{"GainBeforeTheRateIsNotSeen", "gain\t4\r\nSample Number\t1024\r\nSample Frequency\t1024\r\n",
                   DataFileHeader{1024, 1024, 0}},
        HeaderCase{"InvalidSamplingNumberFallsBack", "Sampling Number\tx\r\nSample Number\t2048\r\nSample Frequency\t1\r\n",
                   DataFileHeader{2048, 1, 0}},
        HeaderCase{"ExponentForm", "Sample Number\t1.6384E+04\r\nSample Frequency\t3.2768e4\r\n",
                   DataFileHeader{16384, 32768, 0}},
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

constexpr std::string_view kHeader = "Model Name\tTX4-AX\r\nSerial Number\tSIM00001\r\nTime\t2016/05/03_14:22:10\r\n"
                                     "Sample Number\t1024\r\nSample Frequency\t1024\r\n";

// A comma decimal (-0,25) and an exponent (2e-3) are read. An empty line ends the column, so the 9
// after it is dropped.
TEST(ReadMeasurementText, ColumnAfterTheHeadingUpToAnEmptyLineATabLineOrTheCapacity) {
    const FileMeasurement read =
        ReadMeasurementText(std::string(kHeader) + "Time\tVotage\r\n0\t1.5\r\n0.1\t-0,25\r\n0.2\t2e-3\r\n\r\n0.3\t9\r\n", 100);
    ASSERT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(read.volts, (std::vector<float>{1.5f, -0.25f, 0.002f}));
    EXPECT_EQ(read.modelName, "TX4-AX");
    EXPECT_EQ(read.serialNumber, "SIM00001");
    EXPECT_EQ(read.timeText, "2016/05/03_14:22:10");

    // Lines ending in a bare LF are accepted too, and a row starting with a tab also ends the
    // column.
    EXPECT_EQ(ReadMeasurementText(std::string(kHeader) + "t\tVoltage\n0\t2\n0\t3\n\t4\n0\t5\n", 100).volts,
              (std::vector<float>{2.0f, 3.0f}));

    // 3000 rows against 1024 samples: reading stops at the capacity of 2048, whose last row holds
    // 2047.
    std::string many = std::string(kHeader) + "t\tVoltage\r\n";
    for (int i = 0; i < 3000; ++i) many += "0\t" + std::to_string(i) + "\r\n";
    const FileMeasurement capped = ReadMeasurementText(many, 100);  // capacity 2048
    ASSERT_EQ(capped.volts.size(), 2048u);
    EXPECT_EQ(capped.volts.back(), 2047.0f);
}

// A byte-order mark before the first line changes nothing: the model name is read as without it.
TEST(ReadMeasurementText, AByteOrderMarkIsNotPartOfTheFirstLine) {
    const std::string text = std::string(kHeader) + std::string(kColumn);
    const FileMeasurement plain = ReadMeasurementText(text, 100);
    // The UTF-8 byte-order mark is stripped before the first line is matched.
    const FileMeasurement marked = ReadMeasurementText("\xEF\xBB\xBF" + text, 100);
    ASSERT_TRUE(marked.ok()) << marked.problem;
    EXPECT_EQ(marked.modelName, "TX4-AX");
    EXPECT_EQ(marked.modelName, plain.modelName);
    EXPECT_EQ(marked.volts, plain.volts);
}

// A value a sample cannot hold, or no value at all, refuses the file with its line; it is never
// read as 0 or as infinity.
TEST(ReadMeasurementText, RefusesRowsThatHoldNoVoltageNamingTheLine) {
    const std::string head = std::string(kHeader) + "Time(sec)\tVoltage\r\n0\t1.0\r\n";  // the first row is line 7
    // A value that overflows a float is "beyond" and text that is no number is "not a voltage";
    // long values are quoted cut to 40 characters followed by an ellipsis. A row without a tab, or
    // with nothing after it, is refused too.
    const std::pair<std::string, std::string> cases[] = {
        {"0.1\t1" + std::string(40, '0') + "\r\n", "line 8: \"1000000000000000000000000000000000000000…\" is beyond"},
        {"0.1\t-3.5e38\r\n", "line 8: \"-3.5e38\" is beyond the range of a voltage sample"},
        {"0.1\t1e999\r\n", "line 8: \"1e999\" is beyond"},
        {"0.1\tbad\r\n", "line 8: \"bad\" is not a voltage"},
        {"0.1\tnan\r\n", "line 8: \"nan\" is not a voltage"},
        {"0.1\r\n", "line 8: a row without a voltage"},
        {"0.1\t2\r\n0.2\t\r\n", "line 9: \"\" is not a voltage"},
    };
    for (const auto& [rows, problem] : cases) {
        const FileMeasurement read = ReadMeasurementText(head + rows, 100);
        // Only the start of each message is compared.
        EXPECT_EQ(read.problem.rfind(problem, 0), 0u) << read.problem;
    }
    // The largest value a float holds is a voltage still.
    EXPECT_TRUE(ReadMeasurementText(head + "0.1\t3.4e38\r\n", 100).ok());
}

// A missing heading, a heading followed at once by an empty line, and a heading before the count
// and rate are each refused with their own message; empty text counts as having no heading.
TEST(ReadMeasurementText, RefusesAFileWithoutAColumnOrHeader) {
    EXPECT_EQ(ReadMeasurementText(kHeader, 100).problem, "no voltage column (a line with the word \"Voltage\")");
    EXPECT_EQ(ReadMeasurementText(std::string(kHeader) + "t\tVoltage\r\n\r\n", 100).problem,
              "the voltage column is empty");
    EXPECT_EQ(ReadMeasurementText("t\tVoltage\r\n0\t1\r\n", 100).problem,
              "line 1: the voltage column comes before the sample count and sampling frequency");
    EXPECT_EQ(ReadMeasurementText("", 100).problem, "no voltage column (a line with the word \"Voltage\")");
}

// The line-at-a-time reader stops wanting lines once the column has ended.
TEST(MeasurementReader, WantsNoLinesAfterTheColumn) {
    // Line returns true while the reader still wants more text. The empty line ends the column,
    // and a row after it is neither wanted nor stored.
    MeasurementReader reader(100);
    for (const char* line : {"Sample Number\t1024", "Sample Frequency\t1024", "Time(sec)\tVoltage", "0\t1.25"})
        EXPECT_TRUE(reader.Line(line)) << line;
    EXPECT_FALSE(reader.Line(""));
    EXPECT_FALSE(reader.Line("0\t7"));
    const FileMeasurement read = reader.Finish();
    EXPECT_EQ(read.volts, std::vector<float>{1.25f});
}

// FillAnalyser copies the three rows and the gain, and sets both the filled and the signal count
// to 3. It zeroes every later sample, overwriting the 9.0 prefill. An analyser made for 2048
// samples, not the file's 1024, is refused.
TEST(FillAnalyser, TheRowsReadAreTheSignalAndTheRestIsZero) {
    FileMeasurement read = ReadMeasurementText(std::string(kHeader) + "t\tVoltage\r\n0\t1\r\n0\t2\r\n0\t3\r\n", 100);
    ASSERT_TRUE(read.ok()) << read.problem;
    read.header.gainIndex = 2;
    auto analyser = CreateAnalyser(1024, 1024, 100, 100);
    std::fill(analyser->volts().begin(), analyser->volts().end(), 9.0f);
    ASSERT_TRUE(FillAnalyser(read, *analyser));
    EXPECT_EQ(analyser->filledCount(), 3u);
    EXPECT_EQ(analyser->signalCount(), 3u);
    EXPECT_EQ(analyser->gainIndex, 2);
    EXPECT_EQ(analyser->volts()[2], 3.0f);
    EXPECT_EQ(analyser->volts()[3], 0.0f);
    EXPECT_EQ(analyser->volts().back(), 0.0f);
    EXPECT_FALSE(FillAnalyser(read, *CreateAnalyser(2048, 1024, 100, 100)));
}

}  // namespace
}  // namespace quavix
