// Reading data files of every kind by path: the signature decides, failures name the file.
#include "workbook/data_file_reader.h"

#include "analysis/flicker_analyser.h"
#include "support/test_files.h"
#include "support/zip_package.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

using quavix::DataSource;
using quavix::ReadDataFile;

// SourceOf decides by the leading bytes alone: a prefix cut short, a different ZIP record
// ("PK\x05\x06") or an empty start all fall back to Text, as does a text with marker bytes ahead
// of "Model".
TEST(DataFileReader, TellsTheKindByTheFirstBytes) {
    using namespace std::string_literals;
    struct Case {
        std::string start;
        DataSource source;
        const char* name;
    };
    // The s suffix makes std::string literals, so the NUL inside the UTF-16 case stays part of the
    // bytes; a plain char pointer would end at it.
    for (const Case& c : {Case{"\xD0\xCF\x11\xE0"s, DataSource::Xls, "xls"}, Case{"PK\x03\x04"s, DataSource::Xlsx, "xlsx"},
                          Case{"\xFF\xFEM\0"s, DataSource::Utf16, "utf16"}, Case{"\xEF\xBB\xBFModel"s, DataSource::Text, "text"},
                          Case{"PK\x05\x06"s, DataSource::Text, "text"}, Case{"\xD0\xCF"s, DataSource::Text, "text"},
                          Case{""s, DataSource::Text, "text"}}) {
        // Each case checks both the detected kind and its label, and the label is streamed as the
        // failure message.
        EXPECT_EQ(quavix::SourceOf(c.start), c.source) << c.name;
        EXPECT_EQ(quavix::SourceName(c.source), c.name);
    }
}

// On a failed read Load returns this value-initialised, so a null analyser is the sign callers
// test with ASSERT_TRUE before using it.
struct Loaded {
    quavix::DataFileHeader header;
    std::unique_ptr<quavix::FlickerAnalyser> analyser;
    std::string modelName;
};

// What the window and quavix-cli do with a data file: read it, fill an analyser, analyse.
Loaded Load(const std::filesystem::path& path, DataSource expected) {
    // The problem text is streamed after the expectation so a failure shows why the file could not
    // be read.
    const auto file = ReadDataFile(path, 100);
    EXPECT_TRUE(file.ok()) << file.measurement.problem;
    EXPECT_EQ(file.source, expected) << path;
    // Returning early leaves analyser null, which the callers' ASSERT_TRUE catches instead of
    // dereferencing it.
    if (!file.ok()) return {};
    const quavix::FileMeasurement& m = file.measurement;
    // The analyser is sized from the header's sample count and rate; FillAnalyser copies the
    // measurement into it and Analyse(false) computes the figures the tests compare.
    auto analyser = quavix::CreateAnalyser(m.header.sampleCount, m.header.sampleRate, 100, 1000.0);
    quavix::FillAnalyser(m, *analyser);
    analyser->Analyse(false);
    return {m.header, std::move(analyser), m.modelName};
}

TEST(DataFileReader, WorkbooksMadeFromADataFileGiveItsFigures) {
    for (const std::string name : {"tank_small", "tank_1024"}) {
        const std::string base = std::string(QUAVIX_TEST_DATA "/") + name;
        const Loaded text = Load(base + ".xls", DataSource::Text);
        ASSERT_TRUE(text.analyser);
        for (const auto& [suffix, source] : std::vector<std::pair<std::string, DataSource>>{
                 {".xlsx", DataSource::Xlsx}, {".biff.xls", DataSource::Xls}, {".utf16.txt", DataSource::Utf16}}) {
            const Loaded book = Load(base + suffix, source);
            ASSERT_TRUE(book.analyser) << suffix;
            EXPECT_EQ(book.header.sampleCount, text.header.sampleCount) << name << suffix;
            EXPECT_EQ(book.header.sampleRate, text.header.sampleRate) << name << suffix;
            EXPECT_EQ(book.header.gainIndex, text.header.gainIndex) << name << suffix;
            EXPECT_EQ(book.modelName, text.modelName) << name << suffix;
            // A non-empty model name keeps the name check meaningful, since two empty names would
            // also match.
            EXPECT_FALSE(text.modelName.empty());
            // Every value has six decimals at most, which the General format shows unchanged:
            // the voltages, and so the figures, are the same bits.
            const auto& a = *book.analyser;
            const auto& b = *text.analyser;
            // std::equal over both ranges also fails when the lengths differ, so a lost or extra
            // row shows here.
            EXPECT_TRUE(std::equal(a.volts().begin(), a.volts().end(), b.volts().begin(), b.volts().end())) << name << suffix;
            // Exact equality: identical voltages through the same analyser code give identical
            // doubles.
            for (const auto& [figure, value] : {std::pair{a.percentFlicker, b.percentFlicker}, {a.flickerIndex, b.flickerIndex},
                                               {a.fundamentalHz, b.fundamentalHz}, {a.svm, b.svm}, {a.jeitaDb, b.jeitaDb},
                                               {a.rmsRatio, b.rmsRatio}, {a.meanVolts, b.meanVolts}})
                EXPECT_EQ(figure, value) << name << suffix;
        }
    }
}

// A fresh scratch directory is made for each test; dir is declared after scratch, so it binds to a
// path that already exists.
class DataFileFailures : public ::testing::Test {
protected:
    const quavix::testing::ScratchDirectory scratch{"workbook"};
    const std::filesystem::path& dir = scratch.path();
};

// Each case makes the reader fail a different way; every problem must begin with the path and name
// the fault, and no voltages may be returned.
TEST_F(DataFileFailures, NameTheFileAndWhatIsWrong) {
    const auto huge = dir / "huge.xlsx";
    std::ofstream(huge).close();
    // 3ull << 30 is 3 × 1024 × 1024 × 1024 bytes, which the expected message gives as 3 × 1024 =
    // 3072 MB.
    std::filesystem::resize_file(huge, 3ull << 30);  // sparse: nothing is written
    const auto broken = dir / "broken.xlsx";
    // The file starts with the ZIP signature, so it is taken as a workbook and then fails in the
    // archive reader.
    std::ofstream(broken, std::ios::binary) << "PK\x03\x04 but no more";
    const auto pipe = dir / "pipe.xls";
    // A FIFO has a name in the folder but is not a regular file, so it joins the folder itself in
    // the non-regular cases.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto odd = dir / "odd.txt";
    // A two-byte UTF-16 start plus one more byte makes an odd total of three.
    std::ofstream(odd, std::ios::binary) << "\xFF\xFE" << "a";
    struct Case {
        std::filesystem::path path;
        const char* problem;
    };
    for (const Case& c : {Case{dir / "missing.xls", "cannot be opened: No such file or directory"},
                          Case{dir, "is not a regular file"}, Case{pipe, "is not a regular file"}, Case{huge, "is 3072 MB, more than the 256 MB a data file may have"},
                          Case{broken, "not a readable ZIP archive"}, Case{odd, "odd number of bytes"}}) {
        const auto file = ReadDataFile(c.path, 100);
        const std::string& problem = file.measurement.problem;
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.measurement.volts.empty());
        // rfind from position 0 matches only at the very start, so this checks the problem begins
        // with the path and ": ".
        EXPECT_EQ(problem.rfind(c.path.string() + ": ", 0), 0u) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST_F(DataFileFailures, AFileThatCannotBeReadIsReported) {
    const auto locked = dir / "locked.xls";
    std::ofstream(locked) << "Sample Number\t8\r\n";
    // With all permissions removed an ordinary user cannot open the file; a user who still can is
    // detected by access() and the test is skipped.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (::access(locked.c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights to read any file";
    const auto file = ReadDataFile(locked, 100);
    EXPECT_NE(file.measurement.problem.find("cannot be opened: Permission denied"), std::string::npos)
        << file.measurement.problem;
}

// A data file whose lines run across the pieces it is read in, and which is refused far into it
// with the line named, reads as the same text held whole.
TEST_F(DataFileFailures, TheProgramsTextIsReadInPiecesLikeTheWholeText) {
    // The expected voltages come from ReadMeasurementText on this same text held whole, so the
    // piecewise reader must match it whatever it makes of the declared sample count.
    std::string text = "Model Name\tTX4-AX\r\nSample Number\t262144\r\nSample Frequency\t4096\r\nTime(sec)\tVoltage\r\n";
    // Each of the 200000 rows is about twenty bytes, some 4 MB in all, so lines run across the
    // pieces the file is read in.
    for (int i = 0; i < 200000; ++i) text += std::to_string(i / 4096.0) + "\t" + std::to_string(1.0 + (i % 97) / 1000.0) + "\r\n";
    // The blank line and the Hz/Amplitude table are written only to the file, not to `text`, so
    // equal voltages mean the trailing table adds no samples.
    std::ofstream(dir / "long.xls", std::ios::binary) << text << "\r\nHz\tAmplitude\r\n0\t1\r\n";
    const auto file = ReadDataFile(dir / "long.xls", 100);
    ASSERT_TRUE(file.ok()) << file.measurement.problem;
    EXPECT_EQ(file.source, DataSource::Text);
    EXPECT_EQ(file.measurement.volts, quavix::ReadMeasurementText(text, 100).volts);
    EXPECT_EQ(file.measurement.volts.size(), 200000u);
    EXPECT_EQ(file.measurement.modelName, "TX4-AX");

    std::ofstream(dir / "bad.xls", std::ios::binary) << text << "0.5\t1e40\r\n";
    const auto bad = ReadDataFile(dir / "bad.xls", 100);
    EXPECT_EQ(bad.measurement.problem, (dir / "bad.xls").string() + ": line 200005: \"1e40\" is beyond the range of a voltage sample");
}

// A workbook whose voltages are full doubles (a third of the program's values, say) gives the
// figures of the text file holding the same numbers written in full.
TEST_F(DataFileFailures, AWorkbookOfFullDoublesGivesTheFiguresOfItsText) {
    // to_chars writes the shortest text that reads back as the same double, so the workbook and
    // the text file hold exactly the same values.
    const auto full = [](double v) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
    };
    std::string rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Sample Number</t></is></c><c r="B1"><v>1024</v></c></row>)"
                       R"(<row r="2"><c r="A2" t="inlineStr"><is><t>Sample Frequency</t></is></c><c r="B2"><v>8192</v></c></row>)"
                       R"(<row r="3"><c r="A3" t="inlineStr"><is><t>Time(sec)</t></is></c><c r="B3" t="inlineStr"><is><t>Voltage</t></is></c></row>)";
    std::string text = "Sample Number\t1024\r\nSample Frequency\t8192\r\nTime(sec)\tVoltage\r\n";
    for (int i = 0; i < 2048; ++i) {
        // A 100 Hz sine around 1.2 with amplitude 0.3, divided by 3 so most values lack short
        // decimal forms: peak 1.5 / 3 = 0.5 and trough 0.9 / 3 = 0.3 give percent flicker 0.2 /
        // 0.8 = 0.25.
        const double v = (1.2 + 0.3 * std::sin(2 * std::numbers::pi * 100.0 * i / 8192)) / 3.0;
        const std::string r = std::to_string(i + 4);
        // The three header rows take rows 1 to 3, so sample i goes in row i + 4 with explicit
        // references A and B.
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + full(i / 8192.0) + "</v></c><c r=\"B" + r + "\"><v>" +
                full(v) + "</v></c></row>";
        text += full(i / 8192.0) + "\t" + full(v) + "\r\n";
    }
    std::ofstream(dir / "thirds.xlsx", std::ios::binary) << quavix::testing::WorkbookPackage(rows);
    std::ofstream(dir / "thirds.xls", std::ios::binary) << text;
    const Loaded book = Load(dir / "thirds.xlsx", DataSource::Xlsx);
    const Loaded plain = Load(dir / "thirds.xls", DataSource::Text);
    ASSERT_TRUE(book.analyser && plain.analyser);
    const auto& a = *book.analyser;
    const auto& b = *plain.analyser;
    EXPECT_NEAR(b.percentFlicker, 0.25, 1e-3);  // (0.5 - 0.3) / (0.5 + 0.3)
    // The figures are compared within a millionth of their size rather than exactly; only the
    // fundamental frequency must match bit for bit.
    for (const auto& [figure, value] : {std::pair{a.percentFlicker, b.percentFlicker}, {a.flickerIndex, b.flickerIndex},
                                       {a.svm, b.svm}, {a.rmsRatio, b.rmsRatio}, {a.meanVolts, b.meanVolts}})
        EXPECT_NEAR(figure, value, 1e-6 * std::abs(value));
    EXPECT_EQ(a.fundamentalHz, b.fundamentalHz);
}

}  // namespace
