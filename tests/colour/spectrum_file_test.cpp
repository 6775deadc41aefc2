// Spectrum files: what the reader takes, what it refuses and why, and the CSV the program writes.
#include "colour/spectrum_file.h"
#include "support/test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <string>

namespace quavix {
namespace {

// "nm value" lines from `firstNm` to `lastNm` every `stepNm`, the value nm / 100, joined by
// `separator`.
std::string Lines(double firstNm, double lastNm, double stepNm, const std::string& separator = ",") {
    std::string text;
    // The 1e-9 slack keeps lastNm in range when repeated adding of a step such as 2.5 drifts below
    // it.
    for (double nm = firstNm; nm <= lastNm + 1e-9; nm += stepNm) {
        char line[64];
        // %g prints whole wavelengths without decimals, so 780 nm becomes "780,7.8", and that 7.8
        // is the lastValue the cases expect.
        std::snprintf(line, sizeof line, "%g%s%g\n", nm, separator.c_str(), nm / 100);
        text += line;
    }
    return text;
}

TEST(ParseSpectrumText, ReadsEveryUsualLayout) {
    struct Case {
        const char* name;
        std::string text;
        float startNm, endNm;
        int count;
        float lastValue;
    };
    // 240 steps of 5/3 nm run from 380 to exactly 780 nm, giving 241 lines. At two decimals the
    // printed steps alternate between 1.66 and 1.67 nm, so the parser must accept spacing that is
    // even only to within the rounding.
    std::string thirds;  // 5/3 nm printed to two decimals: 381.67, 383.33, ...
    for (int i = 0; i <= 240; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.2f 1\n", 380.0 + i * 5.0 / 3.0);
        thirds += line;
    }
    // Each count is (end − start) / step + 1; for example 360–830 nm at 5 nm gives 95 and 380–780
    // nm at 2.5 nm gives 161. The layouts include one header line, comment-only lines, and
    // separators before, after or alone at the end of a line without a newline.
    const Case cases[] = {
        {"the program's CSV", "wavelength_nm,value\n" + Lines(380, 780, 1), 380, 780, 401, 7.8f},
        {"tabs, 5 nm", Lines(380, 780, 5, "\t"), 380, 780, 81, 7.8f},
        {"semicolons", Lines(360, 830, 5, ";"), 360, 830, 95, 8.3f},
        {"runs of spaces", Lines(380, 780, 2.5, "   "), 380, 780, 161, 7.8f},
        {"comments, blank lines, CRLF, BOM",
         "\xEF\xBB\xBF# measured 2024-05-01\r\n\r\nnm value # header\r\n" + Lines(380, 400, 5, " ") + "  # a pause\n" +
             Lines(405, 780, 5, " "),
         380, 780, 81, 7.8f},
        {"separators around the numbers", ";380;3.8;\n" + Lines(385, 780, 5, ",") + "\t", 380, 780, 81, 7.8f},
        {"a step printed with few decimals", thirds, 380, 780, 241, 1.0f},
    };
    for (const Case& c : cases) {
        const SpectrumReading r = ParseSpectrumText(c.text);
        ASSERT_TRUE(r.spectrum) << c.name << ": " << r.problem;
        EXPECT_EQ(r.spectrum->count, c.count) << c.name;
        EXPECT_EQ(r.spectrum->startNm, c.startNm) << c.name;
        EXPECT_EQ(r.spectrum->endNm, c.endNm) << c.name;
        // A parsed spectrum always comes back with scale 1, whatever the layout.
        EXPECT_EQ(r.spectrum->scale, 1.0f) << c.name;
        EXPECT_EQ(r.spectrum->samples[static_cast<std::size_t>(c.count - 1)], c.lastValue) << c.name;
    }
}

TEST(ParseSpectrumText, RefusesWithTheReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"empty", "", "fewer than two wavelengths"},
        {"only comments", "# nothing\n#\n", "fewer than two wavelengths"},
        {"two headers", "nm value\nwavelength value\n" + Lines(380, 780, 5), "line 2: expected a wavelength in nm and a value"},
        {"a word among the numbers", Lines(380, 500, 5) + "505 bright\n" + Lines(510, 780, 5),
         "line 26: expected a wavelength in nm and a value"},
        {"decimal commas", "380;0,5\n385;0,6\n", "line 1: expected a wavelength in nm and a value"},
        {"a lone number", Lines(380, 390, 5) + "395\n", "line 4: expected a wavelength in nm and a value"},
        {"not a number", Lines(380, 390, 5) + "395 nan\n", "line 4: a number is not finite"},
        {"infinity", "380 inf\n", "line 1: a number is not finite"},
        {"too large for a double", "380 1e400\n", "line 1: expected a wavelength in nm and a value"},
        {"beyond any light", "380 2e12\n", "line 1: the value is out of range"},
        {"negative wavelength", "-5 1\n", "line 1: a wavelength must be above 0 nm"},
        {"unsorted", Lines(380, 400, 5) + "395 1\n", "line 6: the wavelengths do not rise"},
        {"repeated", Lines(380, 400, 5) + "400 1\n", "line 6: the wavelengths do not rise"},
        {"uneven", Lines(380, 500, 5) + "506 1\n" + Lines(510, 780, 5), "line 26: the wavelengths are not evenly spaced"},
        {"step 10 nm", Lines(380, 780, 10), "its step is more than 5 nm"},
        {"from 385 nm", Lines(385, 780, 5), "it does not reach down to 380 nm"},
        {"to 775 nm", Lines(380, 775, 5), "it does not reach up to 780 nm"},
        {"more than the block holds", Lines(300, 1303, 1), "more than 1003 wavelengths"},
    };
    for (const Case& c : cases) {
        const SpectrumReading r = ParseSpectrumText(c.text);
        EXPECT_FALSE(r.spectrum) << c.name;
        EXPECT_EQ(r.problem, c.problem) << c.name;
    }
}

// The scale 0.5 goes into the written numbers, so the read-back samples are the originals times
// 0.5. The first is 1/3 × 0.5, printed as 0.166666672; nine significant digits are enough for a
// float to read back to the same value, which lets the loop compare exactly.
TEST(SpectrumFile, WrittenCsvReadsBackTheSameSpectrum) {
    const testing::ScratchDirectory folder("spectrum_file");
    SpectrumBlock b;
    b.count = 401;
    b.startNm = 380;
    b.endNm = 780;
    b.scale = 0.5f;
    for (int i = 0; i < b.count; ++i) b.samples[static_cast<std::size_t>(i)] = 1.0f / static_cast<float>(i + 3);
    const auto path = folder.path() / "lamp.csv";
    ASSERT_EQ(WriteSpectrumFile(path, b), "");
    const std::string text = testing::ReadWholeFile(path);
    // The header "wavelength_nm,value\n" ends at index 19, so searching from 20 finds the end of
    // the first data row.
    EXPECT_EQ(text.substr(0, text.find('\n', 20) + 1), "wavelength_nm,value\n380,0.166666672\n");

    const SpectrumReading r = ReadSpectrumFile(path);
    ASSERT_TRUE(r.spectrum) << r.problem;
    EXPECT_EQ(r.spectrum->count, 401);
    EXPECT_EQ(r.spectrum->startNm, 380.0f);
    EXPECT_EQ(r.spectrum->endNm, 780.0f);
    for (int i = 0; i < b.count; ++i)
        EXPECT_EQ(r.spectrum->samples[static_cast<std::size_t>(i)], b.samples[static_cast<std::size_t>(i)] * 0.5f) << i;
}

TEST(SpectrumFile, FilesThatAreNotSpectraAreRefusedByName) {
    const testing::ScratchDirectory folder("spectrum_file");
    const auto big = folder.path() / "big.csv";
    {
        std::ofstream out(big);
        // The size limit is exceeded by exactly the spectrum text. The refusal must therefore come
        // from the size check, since everything after the spectrum would otherwise parse as
        // comments.
        out << Lines(380, 780, 5) << std::string(kMaxSpectrumFileBytes, '#');
    }
    const auto pipe = folder.path() / "pipe";
    // Opening a FIFO for reading waits for a writer, so this case returns only if the file type is
    // checked before the file is opened.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto narrow = folder.path() / "narrow.txt";
    // A well-formed spectrum that covers only 400–700 nm shows that reading a file applies the
    // same range checks as ParseSpectrumText.
    std::ofstream(narrow) << Lines(400, 700, 5);

    struct Case {
        std::filesystem::path path;
        std::string problem;
    };
    // Every problem is prefixed with the path and ": ". The missing-file message carries the
    // system's error text.
    for (const Case& c : {Case{folder.path() / "missing.csv", "cannot be opened: No such file or directory"},
                          {folder.path(), "is not a regular file"}, {pipe, "is not a regular file"},
                          {big, "is " + std::to_string(std::filesystem::file_size(big)) +
                                    " bytes, more than the 1048576 a spectrum file may have"},
                          {narrow, "it does not reach down to 380 nm"}}) {
        const SpectrumReading r = ReadSpectrumFile(c.path);
        EXPECT_FALSE(r.spectrum);
        EXPECT_EQ(r.problem, c.path.string() + ": " + c.problem);
    }
}

}  // namespace
}  // namespace quavix
