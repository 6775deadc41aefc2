// quavix-cli colour --report: the colour report of a simulated meter's reading and of a spectrum
// file as one A4 page of real text, its values those the command prints, and its failures.
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using quavix::testing::ReadWholeFile;

class ColourReportCommandTest : public ::testing::Test {
protected:
    // Runs `command` (shell text) with the picture folder under the test's folder and no display;
    // its exit code, with stdout in `out` and stderr in `err`.
    int Run(const std::string& command) {
        const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + dir.string() + " " + command +
                                 " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
        const int status = std::system(line.c_str());
        out = ReadWholeFile(dir / "out");
        err = ReadWholeFile(dir / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Colour(const std::string& arguments) { return Run(std::string(QUAVIX_CLI) + " colour " + arguments); }
    // The text of a PDF page as pdftotext lays it out.
    std::string PdfText(const fs::path& pdf) {
        EXPECT_EQ(Run("pdftotext -layout " + pdf.string() + " -"), 0);
        return out;
    }
    // Whether `page` holds `name`, blanks, then `value`, as a row of a table lays them out.
    static bool HasPair(const std::string& page, const std::string& name, const std::string& value) {
        for (auto at = page.find(name); at != std::string::npos; at = page.find(name, at + 1)) {
            auto v = at + name.size();
            if (v >= page.size() || page[v] != ' ') continue;
            while (v < page.size() && page[v] == ' ') ++v;
            if (page.compare(v, value.size(), value) == 0) return true;
        }
        return false;
    }
    // The value of "NAME: value" in the command's text output.
    static std::string Printed(const std::string& text, const std::string& name) {
        const auto at = text.find("\n" + name + ": ");
        if (at == std::string::npos) return "?";
        const auto start = at + name.size() + 3;
        return text.substr(start, text.find('\n', start) - start);
    }

    const quavix::testing::ScratchDirectory scratch{"cli_colour_report"};
    const fs::path& dir = scratch.path();
    std::string out;
    std::string err;
};

// The F11 lamp of a simulated meter (argyll gives CCT 4000.8 K, Ra 82.8): one A4 page titled
// "Colour Report" with the information, the meter and the figures the command printed.
TEST_F(ColourReportCommandTest, AMetersReadingMakesOneA4PageWithItsFigures) {
    const fs::path pdf = dir / "f11.pdf";
    ASSERT_EQ(Colour("--simulate 'spectrum=F11' --report " + pdf.string() +
                     " --info 'inspector=Ann Lee' --info 'source=F11 tube' --info date=2026/05/04"),
              0)
        << err;
    const std::string printed = out;
    EXPECT_NEAR(std::stod(Printed(printed, "CCT")), 4000.8, 2.0);
    EXPECT_NEAR(std::stod(Printed(printed, "Ra")), 82.8, 0.5);

    ASSERT_EQ(Run("pdfinfo " + pdf.string()), 0);
    EXPECT_NE(out.find("Pages:           1"), std::string::npos) << out;
    EXPECT_NE(out.find("(A4)"), std::string::npos) << out;
    EXPECT_NE(out.find("Title:           Colour Report"), std::string::npos) << out;

    const std::string page = PdfText(pdf);
    for (const char* expected : {"Colour Report", "Inspector :", "Ann Lee", "F11 tube", "2026/05/04", "TX4-A ELITE",
                                 "Meter serial", "SIM00001", "500.0 lx", "380-780", "CRI (CIE 13.3)", "TM-30"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    for (const char* figure : {"x", "y", "Duv", "CCT", "Ra", "R9", "Rf", "Rg", "Z"})
        EXPECT_TRUE(HasPair(page, figure, Printed(printed, figure))) << figure << " " << Printed(printed, figure) << "\n" << page;
    EXPECT_EQ(page.find("Warning"), std::string::npos) << page;
    EXPECT_TRUE(fs::exists(dir / "quavix/ReportImg/Logo_Co.bmp"));
}

// A file far from the Planckian locus (a green band): its name, no illuminance, figures not
// defined and the warning on the page; as PNG, the page's 1754 x 2480 pixels.
TEST_F(ColourReportCommandTest, ASpectrumFilesReportSaysWhatIsNotDefined) {
    {
        std::ofstream file(dir / "green.txt");
        file << "# a green band\n";
        for (int nm = 380; nm <= 780; ++nm) file << nm << ' ' << std::exp(-0.5 * std::pow((nm - 530) / 10.0, 2)) << '\n';
    }
    const fs::path pdf = dir / "green.pdf";
    ASSERT_EQ(Colour("--spectrum " + (dir / "green.txt").string() + " --report " + pdf.string()), 0) << err;
    const std::string page = PdfText(pdf);
    for (const char* expected : {"Spectrum file", "green.txt", "Warning: |Duv| is above 0.05"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    EXPECT_TRUE(HasPair(page, "Illuminance", "N/A")) << page;
    EXPECT_TRUE(HasPair(page, "CCT", "\u2014")) << page;
    EXPECT_TRUE(HasPair(page, "Ra", "\u2014")) << page;

    const fs::path png = dir / "green.png";
    ASSERT_EQ(Colour("--spectrum " + (dir / "green.txt").string() + " --report " + png.string()), 0) << err;
    const std::string bytes = ReadWholeFile(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto big = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
               static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(big(16), 1754);
    EXPECT_EQ(big(20), 2480);
}

// A wrong report name or field is refused before anything is measured; a report that cannot be
// written fails after the figures are out, naming the file.
TEST_F(ColourReportCommandTest, CommandLinesAndFilesItCannotUse) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string unwritable = (dir / "no-such-folder" / "r.pdf").string();
    for (const Case& c : {Case{"--simulate '' --report r.txt", 2, "--report needs FILE.pdf, FILE.bmp or FILE.png"},
                          Case{"--simulate '' --info inspector=Ann", 2, "--info goes with --report FILE"},
                          Case{"--simulate '' --report r.pdf --info colour=red", 2, "--info needs KEY=VALUE"},
                          Case{"--simulate 'unplug=0.05' --report r.txt", 2, "--report needs"},
                          Case{"--simulate '' --report " + unwritable, 1, unwritable}}) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Colour(c.arguments), c.status);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    EXPECT_NE(out.find("CCT: "), std::string::npos) << out;  // the last: the figures came first
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

}  // namespace
