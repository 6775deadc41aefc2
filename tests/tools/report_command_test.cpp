// quavix-cli report on a small data file: the PDF's page and text, the 24-bit BMP, and failures.
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using quavix::testing::ReadWholeFile;

class ReportCommandTest : public ::testing::Test {
protected:
    // Runs `command` (shell text) with the picture folder under the test's folder and no display;
    // its exit code, with stderr in `err`.
    int Run(const std::string& command) {
        const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + dir.string() + " " + command +
                                 " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
        const int status = std::system(line.c_str());
        err = ReadWholeFile(dir / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Report(const std::string& arguments) {
        return Run(std::string(QUAVIX_CLI) + " report " + QUAVIX_DATA "/tank_small.xls " + arguments);
    }

    const quavix::testing::ScratchDirectory scratch{"cli_report"};
    const fs::path& dir = scratch.path();
    std::string err;
};

std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST_F(ReportCommandTest, PdfIsOneA4PageWhoseTextHoldsLabelsAndValues) {
    const fs::path pdf = dir / "report.pdf";
    ASSERT_EQ(Report("--out " + pdf.string() +
                     " --info 'inspector=Ann Lee' --info 'source=LED panel' --info company=Lumenkit"
                     " --info date=2026/05/04 --info 'memo=first line\\nsecond line\\nthird line'"),
              0)
        << err;
    ASSERT_EQ(Run("pdfinfo " + pdf.string()), 0);
    const std::string info = ReadWholeFile(dir / "out");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    ASSERT_EQ(Run("pdftotext -layout " + pdf.string() + " -"), 0);
    const std::string text = ReadWholeFile(dir / "out");
    // The file: 8 samples at 8 Hz, gain 3, model TX4-AX; too short for PstLM.
    for (const char* expected : {"Flicker Report", "Inspector :", "Ann Lee", "LED panel", "Lumenkit",
                                 "Inspection date", "2026/05/04", "Sampling freq", "8 Hz", "Flicker gain",
                                 "TX4-A ELITE", "first line", "second line", "Flicker resolution N/A", "PstLM", "RMS %",
                                 "Percentage(IES)", "Frequency"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("third line"), std::string::npos);
}

// 25 % flicker at 100 Hz: IEEE 1789 above low risk (8 % at 100 Hz), SVM about 0.98 over the
// Ecodesign 0.4, JA8 below its 30 %; half a second of samples has no PstLM.
TEST_F(ReportCommandTest, PdfHoldsTheVerdictLine) {
    const fs::path file = dir / "lamp.xls";
    ASSERT_EQ(Run(std::string(QUAVIX_CLI) + " measure --simulate 'dc=1.2;sine=100:0.3' --save " + file.string()), 0)
        << err;
    const fs::path pdf = dir / "report.pdf";
    ASSERT_EQ(Run(std::string(QUAVIX_CLI) + " report " + file.string() + " --out " + pdf.string()), 0) << err;
    ASSERT_EQ(Run("pdftotext -layout " + pdf.string() + " -"), 0);
    const std::string text = ReadWholeFile(dir / "out");
    EXPECT_NE(text.find("IEEE 1789-2015: above low risk | EU Ecodesign 2019/2020: SVM fail, PstLM not measured | "
                        "California JA8-2019: pass"),
              std::string::npos)
        << text;
}

// The page judges as quavix-cli analyse does: a file of voltages below 0 V (and saved with a
// byte-order mark, which hides nothing) is not judged, and says why.
TEST_F(ReportCommandTest, AFileThatCannotBeJudgedIsNotJudgedOnThePage) {
    std::string text = "\xEF\xBB\xBFModel Name\tTX4-AX\r\nSample Number\t1024\r\nSample Frequency\t8192\r\n"
                       "Time(sec)\tVoltage\r\n";
    for (int i = 0; i < 2048; ++i) text += "0\t" + std::to_string(-1.0 + 0.3 * ((i / 41) % 2)) + "\r\n";
    const fs::path file = dir / "below.xls";
    std::ofstream(file, std::ios::binary) << text;
    const fs::path pdf = dir / "below.pdf";
    ASSERT_EQ(Run(std::string(QUAVIX_CLI) + " report " + file.string() + " --out " + pdf.string()), 0) << err;
    ASSERT_EQ(Run("pdftotext -layout " + pdf.string() + " -"), 0);
    const std::string page = ReadWholeFile(dir / "out");
    for (const char* expected : {"TX4-A ELITE", "IEEE 1789-2015: not judged", "California JA8-2019: not judged",
                                 "no light: the mean level is not above 0 V"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    EXPECT_EQ(page.find("pass"), std::string::npos) << page;
}

TEST_F(ReportCommandTest, BmpIsA24BitPageOf1754By2480) {
    const fs::path bmp = dir / "report.bmp";
    ASSERT_EQ(Report("--out " + bmp.string()), 0) << err;
    const std::string bytes = ReadWholeFile(bmp);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Little(bytes, 18, 4), 1754u);
    EXPECT_EQ(Little(bytes, 22, 4), 2480u);
    EXPECT_EQ(Little(bytes, 28, 2), 24u);
    // The shipped artwork went into the picture folder, where a user may replace it.
    EXPECT_TRUE(fs::exists(dir / "quavix/ReportImg/Logo_Co.bmp"));
}

TEST_F(ReportCommandTest, UnreadableFileOrUnwritableOutputFails) {
    EXPECT_EQ(Run(std::string(QUAVIX_CLI) + " report " + (dir / "missing.xls").string() + " --out " +
                  (dir / "r.pdf").string()),
              1);
    EXPECT_NE(err.find("missing.xls"), std::string::npos) << err;

    const fs::path out = dir / "no-such-folder" / "r.pdf";
    EXPECT_EQ(Report("--out " + out.string()), 1);
    EXPECT_NE(err.find(out.string()), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out.parent_path()));

    EXPECT_EQ(Report("--out " + (dir / "r.txt").string()), 2);
    EXPECT_EQ(Report("--out " + (dir / "r.pdf").string() + " --info colour=red"), 2);
}

}  // namespace
