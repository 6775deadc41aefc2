// Reading data files of every kind by path: the signature decides, failures name the file.
#include "workbook/data_file_reader.h"

#include "analysis/flicker_analyser.h"
#include "analysis/measurement_file.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using quavix::DataSource;
using quavix::ReadDataFile;

TEST(DataFileReader, TellsTheKindByTheFirstBytes) {
    using namespace std::string_literals;
    struct Case {
        std::string start;
        DataSource source;
        const char* name;
    };
    for (const Case& c : {Case{"\xD0\xCF\x11\xE0"s, DataSource::Xls, "xls"}, Case{"PK\x03\x04"s, DataSource::Xlsx, "xlsx"},
                          Case{"\xFF\xFEM\0"s, DataSource::Utf16, "utf16"}, Case{"\xEF\xBB\xBFModel"s, DataSource::Text, "text"},
                          Case{"PK\x05\x06"s, DataSource::Text, "text"}, Case{"\xD0\xCF"s, DataSource::Text, "text"},
                          Case{""s, DataSource::Text, "text"}}) {
        EXPECT_EQ(quavix::SourceOf(c.start), c.source) << c.name;
        EXPECT_EQ(quavix::SourceName(c.source), c.name);
    }
}

struct Loaded {
    quavix::DataFileHeader header;
    std::unique_ptr<quavix::FlickerAnalyser> analyser;
};

// What the window and quavix-cli do with a data file: header, voltages, analysis.
Loaded Load(const std::string& path, DataSource expected) {
    const auto file = ReadDataFile(path);
    EXPECT_TRUE(file.ok()) << file.error;
    EXPECT_EQ(file.source, expected) << path;
    const auto header = quavix::ReadMeasurementHeader(file.text);
    if (!header) {
        ADD_FAILURE() << path << ": no header";
        return {};
    }
    auto analyser = quavix::CreateAnalyser(header->sampleCount, header->sampleRate, 100, 1000.0);
    analyser->gainIndex = header->gainIndex;
    quavix::ReadMeasurementVoltages(file.text, *analyser);
    analyser->Analyse(false);
    return {*header, std::move(analyser)};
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
            // Every value has six decimals at most, which the General format shows unchanged:
            // the voltages, and so the figures, are the same bits.
            const auto& a = *book.analyser;
            const auto& b = *text.analyser;
            EXPECT_TRUE(std::equal(a.volts().begin(), a.volts().end(), b.volts().begin(), b.volts().end())) << name << suffix;
            for (const auto& [figure, value] : {std::pair{a.percentFlicker, b.percentFlicker}, {a.flickerIndex, b.flickerIndex},
                                               {a.fundamentalHz, b.fundamentalHz}, {a.svm, b.svm}, {a.jeitaDb, b.jeitaDb},
                                               {a.rmsRatio, b.rmsRatio}, {a.meanVolts, b.meanVolts}})
                EXPECT_EQ(figure, value) << name << suffix;
        }
    }
}

class DataFileFailures : public ::testing::Test {
protected:
    const quavix::testing::ScratchDirectory scratch{"workbook"};
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(DataFileFailures, NameTheFileAndWhatIsWrong) {
    const auto huge = dir / "huge.xlsx";
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, 3ull << 30);  // sparse: nothing is written
    const auto broken = dir / "broken.xlsx";
    std::ofstream(broken, std::ios::binary) << "PK\x03\x04 but no more";
    const auto pipe = dir / "pipe.xls";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto odd = dir / "odd.txt";
    std::ofstream(odd, std::ios::binary) << "\xFF\xFE" << "a";
    struct Case {
        std::filesystem::path path;
        const char* problem;
    };
    for (const Case& c : {Case{dir / "missing.xls", "cannot be opened: No such file or directory"},
                          Case{dir, "is not a regular file"}, Case{pipe, "is not a regular file"}, Case{huge, "is 3072 MB, more than the 256 MB a data file may have"},
                          Case{broken, "not a readable ZIP archive"}, Case{odd, "odd number of bytes"}}) {
        const auto file = ReadDataFile(c.path);
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.text.empty());
        EXPECT_EQ(file.error.rfind(c.path.string() + ": ", 0), 0u) << file.error;
        EXPECT_NE(file.error.find(c.problem), std::string::npos) << file.error;
    }
}

TEST_F(DataFileFailures, AFileThatCannotBeReadIsReported) {
    const auto locked = dir / "locked.xls";
    std::ofstream(locked) << "Sample Number\t8\r\n";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (::access(locked.c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights to read any file";
    const auto file = ReadDataFile(locked);
    EXPECT_NE(file.error.find("cannot be opened: Permission denied"), std::string::npos) << file.error;
}

}  // namespace
