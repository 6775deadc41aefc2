// Runs the built quavix-cli as a user or a script would, and checks what it prints and returns.
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using quavix::testing::ReadWholeFile;

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    // `arguments` is shell text: quote what needs quoting.
    Outcome Cli(const std::string& arguments) const {
        const std::string command = "XDG_CONFIG_HOME=" + dir.string() + " " + std::string(QUAVIX_CLI) + " " + arguments + " >" + (dir / "out").string() + " 2>" +
                                    (dir / "err").string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(dir / "out"), ReadWholeFile(dir / "err")};
    }

    // Runs the CLI with stdin and stderr on a pseudo-terminal, as a person at a terminal would,
    // typing `answer` each time `prompt` appears; stdout goes to a file as before, or to the
    // terminal too. The shell gives way to the CLI, which receives what the terminal signals.
    Outcome CliAtTerminal(const std::string& arguments, const std::string& prompt, const std::string& answer,
                          bool stdoutAtTerminal = false) const {
        const std::string command = "exec env XDG_CONFIG_HOME=" + dir.string() + " " + std::string(QUAVIX_CLI) + " " +
                                    arguments + (stdoutAtTerminal ? "" : " >" + (dir / "out").string());
        int terminal = -1;
        const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child < 0) return {-1, "", "forkpty failed"};
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string screen;
        std::size_t unanswered = 0;  // where the prompts not yet answered may start
        for (;;) {
            // The time limit only ends a run that hangs; a run that works never comes near it.
            pollfd ready{terminal, POLLIN, 0};
            if (::poll(&ready, 1, 60000) <= 0) {
                ::kill(-child, SIGKILL);  // the CLI leads its own process group on the terminal
                break;
            }
            std::array<char, 4096> buffer;
            const ssize_t n = ::read(terminal, buffer.data(), buffer.size());
            if (n <= 0) break;  // the CLI has ended and closed the terminal
            screen.append(buffer.data(), static_cast<std::size_t>(n));
            for (std::size_t at; (at = screen.find(prompt, unanswered)) != std::string::npos;) {
                unanswered = at + prompt.size();
                if (::write(terminal, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) break;
            }
        }
        ::close(terminal);
        int status = 0;
        ::waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(dir / "out"), screen};
    }

    const quavix::testing::ScratchDirectory scratch{"cli"};
    const std::filesystem::path& dir = scratch.path();
};

// Lines of text, without their CR LF or LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at - (end > at && text[end - 1] == '\r' ? 1 : 0)));
        at = end + 1;
    }
    return lines;
}

// The cells of a CSV line that quotes none.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
        cells.push_back(line.substr(at, comma - at));
    cells.push_back(line.substr(at));
    return cells;
}

// The number of a "key":value member of JSON text, or none.
std::optional<double> JsonNumber(const std::string& json, const std::string& key) {
    const std::regex member("\"" + key + "\":(-?[0-9.eE+-]+)");
    std::smatch match;
    if (!std::regex_search(json, match, member)) return std::nullopt;
    return std::stod(match[1]);
}

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST_F(CliTest, HelpAndWrongCommandLines) {
    const Outcome help = Cli("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: quavix-cli"), std::string::npos);
    // 20 s of a file's largest 4194304 samples: PstLM up to 209715 Hz, not the flickermeter's 262144.
    EXPECT_NE(help.out.find("more than 20 s at 2000 to\n      209715 Hz"), std::string::npos) << help.out;

    const Outcome version = Cli("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "quavix-cli " PROJECT_VERSION "\n");

    const Outcome bare = Cli("");
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_NE(bare.err.find("usage: quavix-cli"), std::string::npos);

    struct Case {
        const char* arguments;
        const char* message;
    };
    for (const Case& c : {Case{"frobnicate", "unknown command"},
                          Case{"measure --simulate '' --gain 5", "--gain"}, Case{"measure --simulate '' --rate x", "--rate"},
                          Case{"measure --simulate '' --bogus", "unknown option --bogus"},
                          Case{"measure --simulate 'dc=1;bogus=2'", "bogus=2"},
                          Case{"measure --simulate 'dc=nan'", "\"dc=nan\""}, Case{"analyse", "FILE"},
                          Case{"devices --usb-id 12345:1", "--usb-id"}, Case{"measure --count", "--count needs a value"},
                          // a word where none belongs: a mistyped option, or a value without its option
                          Case{"measure --simulate '' lamp.xls", "unexpected word \"lamp.xls\""},
                          Case{"devices extra", "unexpected word \"extra\""},
                          Case{"pstlm --simulate '' x", "unexpected word"},
                          Case{"illuminance --simulate '' x", "unexpected word"},
                          Case{"watch --seconds 1 x", "unexpected word"},
                          // a cut-off from 1 Hz to below half the sampling frequency
                          Case{"measure --simulate '' --filter 16384", "the cut-off must lie below half of --rate (32768 Hz)"},
                          Case{"measure --simulate '' --rate 1024 --filter 1000", "below half of --rate (1024 Hz)"},
                          Case{"measure --simulate '' --filter 0", "--filter needs a whole number from 1"},
                          Case{"measure --simulate '' --filter -1000", "--filter needs a whole number from 1"},
                          Case{"measure --simulate '' --filter 10000000000", "--filter needs a whole number"}}) {
        const Outcome run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(CliTest, MeasureOnASimulatedMeterAndAnalyseTheSavedFile) {
    const Outcome measure = Cli("measure --simulate 'dc=1.2;sine=100:0.3' --count 2 --json --save " +
                            (dir / "m.xls").string());
    ASSERT_EQ(measure.exitCode, 0) << measure.err;
    EXPECT_EQ(Count(measure.out, "\"block\":"), 2);
    EXPECT_NEAR(*JsonNumber(measure.out, "percentFlicker"), 0.25, 1e-3);
    EXPECT_NEAR(*JsonNumber(measure.out, "fundamentalHz"), 100.0, 1e-6);
    EXPECT_NEAR(*JsonNumber(measure.out, "acDcRatio"), 0.25, 1e-3);

    const Outcome analyse = Cli("analyse " + (dir / "m.xls").string() + " --json");
    ASSERT_EQ(analyse.exitCode, 0) << analyse.err;
    EXPECT_EQ(*JsonNumber(analyse.out, "sampleCount"), 16384);
    EXPECT_EQ(*JsonNumber(analyse.out, "sampleRate"), 32768);
    EXPECT_NEAR(*JsonNumber(analyse.out, "percentFlicker"), 0.25, 1e-3);
    EXPECT_FALSE(JsonNumber(analyse.out, "pstLM"));  // half a second is no PstLM

    // The 100-tap filter at 1000 Hz passes the steady level whole and 100 Hz within 0.16 %: the
    // filtered file gives the figures of the unfiltered one (percent flicker within 0.05 points).
    const Outcome filtered = Cli("analyse " + (dir / "m.xls").string() + " --filter 1000 --json");
    ASSERT_EQ(filtered.exitCode, 0);
    EXPECT_NEAR(*JsonNumber(filtered.out, "dcVolts"), *JsonNumber(analyse.out, "dcVolts"), 5e-4);
    EXPECT_NEAR(*JsonNumber(filtered.out, "percentFlicker"), *JsonNumber(analyse.out, "percentFlicker"), 5e-4);

    const Outcome text = Cli("analyse " + (dir / "m.xls").string());
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("Percent flicker"), std::string::npos);
}

TEST_F(CliTest, AnalyseGivesPstLMForTwentySecondsOrMore) {
    const std::string file = (dir / "long.xls").string();
    ASSERT_EQ(Cli("measure --simulate 'dc=1.5;sine=8.8:0.004725' --rate 4096 --samples 122880 --save " + file).exitCode, 0);
    const Outcome analyse = Cli("analyse " + file + " --json");
    ASSERT_EQ(analyse.exitCode, 0) << analyse.err;
    const auto pst = JsonNumber(analyse.out, "pstLM");
    ASSERT_TRUE(pst);
    EXPECT_NEAR(*pst, 0.712, 0.02);
}

// Below 2000 Hz PstLM is not computed: a note says so instead of a number.
TEST_F(CliTest, AnalyseRefusesPstLMAtARateItIsNotComputedAt) {
    const std::string file = (dir / "slow.xls").string();
    ASSERT_EQ(Cli("measure --simulate 'dc=1.5;sine=8.8:0.004725' --rate 1024 --samples 21504 --save " + file).exitCode, 0);
    for (const char* json : {"", " --json"}) {
        const Outcome analyse = Cli("analyse " + file + json);
        ASSERT_EQ(analyse.exitCode, 0) << analyse.err;
        EXPECT_EQ(analyse.out.find("\nPstLM "), std::string::npos) << analyse.out;
        EXPECT_FALSE(JsonNumber(analyse.out, "pstLM")) << analyse.out;
        EXPECT_NE(analyse.err.find("no PstLM: it is computed at 2000 to 262144 Hz, not at 1024 Hz"), std::string::npos)
            << analyse.err;
    }
}

TEST_F(CliTest, PstLMMeasurementWithProgress) {
    const Outcome run = Cli("pstlm --simulate 'dc=1.5;sine=8.8:0.004725' --dark --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NEAR(*JsonNumber(run.out, "pstLM"), 0.712, 0.004);
    EXPECT_NE(run.out.find("\"darkOffsets\":[0.00999"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("ecodesign2019":{"svm":"pass","pstLM":"pass"})"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("PstLM capture: 100 %"), std::string::npos);
}

TEST_F(CliTest, BadFilesAreRefusedWithOneLine) {
    std::ofstream(dir / "notes.txt") << "shopping list\r\nmilk\r\n";
    std::ofstream(dir / "huge.xls") << "Sample Number\t900000000\r\nSample Frequency\t4096\r\nt\tVoltage\r\n0\t1\r\n";
    std::ofstream(dir / "overflow.xls") << "Sample Number\t1024\r\nSample Frequency\t4096\r\nt\tVoltage\r\n0\t1\r\n0\t1"
                                        << std::string(40, '0') << "\r\n";
    std::filesystem::create_directories(dir / "folder.xls");
    std::ofstream(dir / "cut.xlsx") << "PK\x03\x04 and no more";
    struct Case {
        std::string file;
        const char* message;
    };
    for (const Case& c : {Case{(dir / "missing.xls").string(), "cannot be opened: No such file or directory"},
                          Case{(dir / "notes.txt").string(), "notes.txt: no voltage column"},
                          Case{(dir / "huge.xls").string(), "line 3: the sample count must be from 4 to 4194304"},
                          Case{(dir / "overflow.xls").string(), "overflow.xls: line 5: \"1000"},
                          Case{(dir / "folder.xls").string(), "not a regular file"},
                          Case{(dir / "cut.xlsx").string(), "cut.xlsx: it is not a readable ZIP archive"}}) {
        const Outcome run = Cli("analyse " + c.file);
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(CliTest, AnalyseReadsWorkbooksSavedByASpreadsheetProgram) {
    const std::string data = QUAVIX_TEST_DATA;
    const Outcome text = Cli("analyse " + data + "/tank_1024.xls --json");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("\"source\":\"text\""), std::string::npos) << text.out;
    for (const auto& [file, source] : {std::pair{"tank_1024.xlsx", "xlsx"}, {"tank_1024.biff.xls", "xls"}, {"tank_1024.utf16.txt", "utf16"}}) {
        const Outcome book = Cli("analyse " + data + "/" + file + " --json");
        ASSERT_EQ(book.exitCode, 0) << file << ": " << book.err;
        EXPECT_NE(book.out.find(std::string("\"source\":\"") + source + "\""), std::string::npos) << book.out;
        for (const char* key : {"sampleCount", "sampleRate", "gainIndex", "percentFlicker", "flickerIndex", "svm", "jeitaDb"})
            EXPECT_EQ(JsonNumber(book.out, key), JsonNumber(text.out, key)) << file << " " << key;
    }
}

TEST_F(CliTest, MeterFailuresExitWithOne) {
    // The block captured before the meter went is printed and saved all the same.
    const std::string kept = (dir / "kept.xls").string();
    const Outcome unplugged = Cli("measure --simulate 'dc=1.2;sine=100:0.3;unplug=1.5' --count 5 --json --save " + kept);
    EXPECT_EQ(unplugged.exitCode, 1);
    EXPECT_NE(unplugged.err.find("failed during block 2"), std::string::npos) << unplugged.err;
    EXPECT_EQ(Count(unplugged.out, "\"block\":"), 1) << unplugged.out;
    EXPECT_NEAR(*JsonNumber(unplugged.out, "percentFlicker"), 0.25, 1e-3);
    const Outcome reread = Cli("analyse " + kept + " --json");
    ASSERT_EQ(reread.exitCode, 0) << reread.err;
    EXPECT_NEAR(*JsonNumber(reread.out, "percentFlicker"), *JsonNumber(unplugged.out, "percentFlicker"), 1e-5);
    const Outcome text = Cli("measure --simulate 'dc=1;unplug=1.5' --count 5");
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(Count(text.out, "Block "), 1) << text.out;

    const Outcome pst = Cli("pstlm --simulate 'dc=1;unplug=60'");
    EXPECT_EQ(pst.exitCode, 1);
    EXPECT_NE(pst.err.find("failed during the PstLM capture"), std::string::npos) << pst.err;

    const Outcome save = Cli("measure --simulate '' --save " + (dir / "no" / "such" / "dir.xls").string());
    EXPECT_EQ(save.exitCode, 1);
    EXPECT_NE(save.err.find("cannot be written"), std::string::npos) << save.err;

    // Pulled out while it measures its spectrum, or while its shutter is closed for the dark.
    for (const auto& [arguments, message] :
         {std::pair{"illuminance --simulate 'unplug=0.05' --json", "the spectral measurement of SIM00001"},
          {"colour --simulate 'unplug=0.05'", "the spectral measurement of SIM00001"},
          {"measure --simulate 'unplug=0.2' --dark --json", "the dark calibration behind the shutter of SIM00001"}}) {
        const Outcome run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }

    // No meter on this machine's USB bus (or no bus at all): either way a failure, not a crash.
    const Outcome none = Cli("measure --usb-id 1234:5678");
    EXPECT_EQ(none.exitCode, 1) << none.err;
}

// The simulated meter is pulled out 2.5 s after it was plugged in; the watch polls every 0.3 s,
// so it reports the loss at the first poll from 2.5 s on.
TEST_F(CliTest, WatchReportsEachMeterFoundAndLost) {
    const Outcome text = Cli("watch --simulate 'unplug=2.5' --seconds 5");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::regex line(R"( *([0-9]+\.[0-9]{3})  (found|lost) +QVXSIM0001  SIM00001  TX4-AX\n)");
    std::vector<std::pair<double, std::string>> events;
    for (std::sregex_iterator it(text.out.begin(), text.out.end(), line), end; it != end; ++it)
        events.emplace_back(std::stod((*it)[1]), (*it)[2]);
    ASSERT_EQ(events.size(), 2u) << text.out;
    EXPECT_EQ(events[0].second, "found");
    EXPECT_LT(events[0].first, 0.3);
    EXPECT_EQ(events[1].second, "lost");
    EXPECT_GE(events[1].first, 2.5);
    EXPECT_LE(events[1].first, 2.5 + 0.3 + 0.05);

    const Outcome json = Cli("watch --simulate 'unplug=1' --seconds 2 --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(Count(json.out, "\n"), 2) << json.out;
    EXPECT_EQ(json.out.find("{\"time\":"), 0u) << json.out;
    EXPECT_NE(json.out.find("\"event\":\"lost\",\"bridgeSerial\":\"QVXSIM0001\",\"meterSerial\":\"SIM00001\","
                            "\"modelName\":\"TX4-AX\"}\n"),
              std::string::npos)
        << json.out;

    const Outcome none = Cli("watch --simulate 'dc=1' --seconds 0");
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("--seconds"), std::string::npos) << none.err;
}

// Without --seconds the watch runs until interrupted; Ctrl-C at the terminal ends it cleanly.
TEST_F(CliTest, WatchEndsCleanlyOnCtrlC) {
    const Outcome run = CliAtTerminal("watch --simulate ''", "found", "\x03", true);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, "found"), 1) << run.err;
}

TEST_F(CliTest, MeterIdsFromTheConfigurationFile) {
    std::ofstream(dir / "qxcon.ini", std::ios::binary) << "[FLK_INFO]\r\nCOLUMN1=SVM\r\n[USB]\r\nIDS=1234:abcd, nonsense\r\n";
    const Outcome run = Cli("devices");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("\"nonsense\""), std::string::npos) << run.err;
}

TEST_F(CliTest, DevicesListsTheSimulatedMeter) {
    const Outcome run = Cli("devices --simulate '' --json");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"meterSerial\":\"SIM00001\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"modelName\":\"TX4-AX\""), std::string::npos);
    EXPECT_EQ(*JsonNumber(run.out, "wavelengthStart"), 380);
}

// The simulated meter sees a 4000 K white LED scaled to 500 lx, made to lie on the Planckian
// locus: CIE 15 puts 4000 K at x = 0.3805, y = 0.3768 (to four decimals; the meter reads
// 380-780 nm only, which moves them by less than 1e-4).
TEST_F(CliTest, IlluminanceOfTheSimulatedMeter) {
    const Outcome text = Cli("illuminance --simulate ''");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "Illuminance from SIM00001 (TX4-AX): 500.0 Lux\n");

    const Outcome json = Cli("illuminance --simulate 'shutter=0' --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NEAR(*JsonNumber(json.out, "illuminance"), 500.0, 0.01);
    const double x = *JsonNumber(json.out, "X"), y = *JsonNumber(json.out, "Y"), z = *JsonNumber(json.out, "Z");
    EXPECT_EQ(y, *JsonNumber(json.out, "illuminance"));
    EXPECT_NEAR(x / (x + y + z), 0.3805, 2e-4);
    EXPECT_NEAR(y / (x + y + z), 0.3768, 2e-4);
    EXPECT_NE(json.out.find("\"unit\":\"Lux\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"meter\":\"SIM00001\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"modelName\":\"TX4-A\""), std::string::npos) << json.out;
}

// An equal-energy spectrum from a file (1 mW/(m²·nm) from 380 to 780 nm, gains 1): Y = 0.683 ×
// the sum of the published y-bar over 380-780 nm (106.856426) = 72.98294 lux, and likewise
// X = 72.98202 and Z = 72.97587 from x-bar and z-bar.
TEST_F(CliTest, IlluminanceOfAnEqualEnergySpectrum) {
    std::ofstream flat(dir / "flat.txt");
    for (int nm = 380; nm <= 780; nm += 5) flat << nm << " 1\n";
    flat.close();
    const Outcome json = Cli("illuminance --simulate 'spectrum=" + (dir / "flat.txt").string() + "' --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NEAR(*JsonNumber(json.out, "illuminance"), 72.98294, 1e-3);
    EXPECT_NEAR(*JsonNumber(json.out, "X"), 72.98202, 1e-3);
    EXPECT_NEAR(*JsonNumber(json.out, "Y"), 72.98294, 1e-3);
    EXPECT_NEAR(*JsonNumber(json.out, "Z"), 72.97587, 1e-3);
}

// The simulated sensor's dark levels of the four gain ranges, in volts; the offsets measured are
// their nearest codes' voltages, within half a code (5 V / 65536 / 2).
constexpr std::array<double, 4> kDarkLevels = {0.010, 0.012, 0.015, 0.020};
constexpr double kHalfCode = 5.0 / 65536 / 2;

void ExpectDarkOffsets(const std::string& json) {
    const std::regex array("\"darkOffsets\":\\[([^,]+),([^,]+),([^,]+),([^\\]]+)\\]");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(json, match, array)) << json;
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(std::stod(match[r + 1]), kDarkLevels[r], kHalfCode) << "gain " << r + 1;
}

TEST_F(CliTest, DarkCalibrationBehindTheShutter) {
    const Outcome json = Cli("measure --simulate 'dc=1.2' --dark --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    ExpectDarkOffsets(json.out);
    // Range 0 sees 1.2 V of light on its 0.010 V dark level; the offset takes the dark away.
    EXPECT_NEAR(*JsonNumber(json.out, "dcVolts"), 1.2, kHalfCode * 2);

    const Outcome text = Cli("measure --simulate 'dc=1.2' --dark");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.rfind("Dark offsets of SIM00001: gain 1 0.0", 0), 0u) << text.out;
    EXPECT_EQ(Count(text.out.substr(0, text.out.find('\n')), " V"), 4) << text.out;
}

TEST_F(CliTest, DarkCalibrationWithoutShutterAsksAtTheTerminal) {
    const Outcome refused = Cli("measure --simulate 'shutter=0' --dark </dev/null");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("SIM00001 (TX4-A) has no shutter"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty());

    // The user covers the sensor (the light is 0), presses Enter, uncovers it and presses Enter.
    const Outcome covered = CliAtTerminal("measure --simulate 'dc=0;shutter=0' --dark --json", "press Enter", "\n");
    ASSERT_EQ(covered.exitCode, 0) << covered.err;
    EXPECT_EQ(Count(covered.err, "press Enter"), 2) << covered.err;
    EXPECT_LT(covered.err.find("Cover the sensor of SIM00001 (TX4-A)"), covered.err.find("Uncover the sensor"));
    ExpectDarkOffsets(covered.out);

    // End of input (Ctrl-D) at the question gives up.
    const Outcome cancelled = CliAtTerminal("pstlm --simulate 'shutter=0' --dark", "press Enter", "\x04");
    EXPECT_EQ(cancelled.exitCode, 1);
    EXPECT_NE(cancelled.err.find("dark calibration cancelled"), std::string::npos) << cancelled.err;
    EXPECT_TRUE(cancelled.out.empty());
}

// 25 % flicker at 100 Hz: IEEE 1789 above low risk (limit 0.08 × 100 Hz = 8 %), JA8 passes
// (below 30 % under 200 Hz), its SVM of about 0.98 fails the Ecodesign 0.4; half a second has no
// PstLM.
TEST_F(CliTest, VerdictsOfADataFile) {
    const std::string file = (dir / "m.xls").string();
    ASSERT_EQ(Cli("measure --simulate 'dc=1.2;sine=100:0.3' --save " + file).exitCode, 0);
    const Outcome json = Cli("analyse " + file + " --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const std::regex shape(
        R"("verdicts":\{"constantLight":false,"ieee1789":\{"class":"above low risk","limit":8,"modulationPercent":[0-9.]+,)"
        R"("frequencyHz":100\},"ecodesign2019":\{"svm":"fail","pstLM":"not measured"\},"ja8":"pass"\},)"
        R"("warnings":\[\],"figuresTrustworthy":true\})");
    EXPECT_TRUE(std::regex_search(json.out, shape)) << json.out;
    EXPECT_NEAR(*JsonNumber(json.out, "modulationPercent"), 25.0, 0.01);

    const Outcome text = Cli("analyse " + file);
    EXPECT_NE(text.out.find("IEEE 1789-2015: above low risk"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("California JA8-2019: pass"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("warning"), std::string::npos) << text.out;
}

// The cut-off is checked against the file's own sampling frequency, before anything is analysed.
TEST_F(CliTest, AnalyseRefusesACutoffTheFileCannotHave) {
    const std::string file = (dir / "m.xls").string();
    ASSERT_EQ(Cli("measure --simulate 'dc=1.2;sine=100:0.3' --save " + file).exitCode, 0);
    const Outcome high = Cli("analyse " + file + " --filter 50000 --json");
    EXPECT_EQ(high.exitCode, 2);
    EXPECT_NE(high.err.find("below half of the file's sampling frequency (32768 Hz)"), std::string::npos) << high.err;
    EXPECT_TRUE(high.out.empty());
    EXPECT_EQ(Cli("analyse " + file + " --filter 16383").exitCode, 0);
}

// Measurements that cannot be judged: verdicts null with the reason among the warnings, in JSON,
// and "not judged" in text. A file of voltages below 0 (Mod -101 % before), and a PstLM record
// cut to a spreadsheet's 65536 rows.
TEST_F(CliTest, WhatCannotBeJudgedIsNotJudged) {
    std::string below = "Sample Number\t16384\r\nSample Frequency\t32768\r\nTime(sec)\tVoltage\r\n";
    for (int i = 0; i < 18432; ++i) below += "0\t" + std::to_string(-1.0 + 0.3 * std::sin(2 * 3.14159265 * 100 * i / 32768.0)) + "\r\n";
    std::ofstream(dir / "below.xls") << below;
    const std::string cut = (dir / "cut.xls").string();
    ASSERT_EQ(Cli("measure --simulate 'dc=1.5;sine=100:0.3' --rate 4096 --samples 90000 --save " + cut).exitCode, 0);
    {
        std::string text = ReadWholeFile(cut);
        std::size_t at = text.find("Voltage\r\n");
        for (int row = 0; row <= 65536; ++row) at = text.find("\r\n", at) + 2;
        std::ofstream(cut, std::ios::binary) << text.substr(0, at);
    }
    struct Case {
        std::string file;
        const char* warning;
    };
    for (const Case& c : {Case{(dir / "below.xls").string(), "no light: the mean level is not above 0 V"},
                          Case{cut, "only 65536 of 90000 samples in the file"}}) {
        const Outcome json = Cli("analyse " + c.file + " --json");
        ASSERT_EQ(json.exitCode, 0) << json.err;
        EXPECT_NE(json.out.find(R"("ieee1789":null,"ecodesign2019":{"svm":null,"pstLM":"not measured"},"ja8":null})"),
                  std::string::npos)
            << json.out;
        EXPECT_NE(json.out.find(c.warning), std::string::npos) << json.out;
        EXPECT_NE(json.out.find(R"("figuresTrustworthy":false)"), std::string::npos) << json.out;
        const Outcome text = Cli("analyse " + c.file);
        EXPECT_NE(text.out.find("IEEE 1789-2015: not judged (the warnings say why)"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("California JA8-2019: not judged"), std::string::npos) << text.out;
        EXPECT_EQ(text.out.find(": pass"), std::string::npos) << text.out;
    }
}

constexpr const char* kLogColumns =
    "time,elapsedSeconds,fundamentalHz,dcVolts,meanVolts,minVolts,maxVolts,percentFlicker,flickerIndex,acDcRatio,"
    "contrast,contrastDb,rmsRatio,rmsDb,fmaRatio,svm,jeitaRatio,jeitaDb,vesaRatio,vesaDb,pstLM,ieee1789,ecodesignSvm,"
    "ecodesignPstLM,ja8,warnings";

// A row per interval of wall-clock time, each with its time and the figures of its capture.
TEST_F(CliTest, LogWritesARowPerCapture) {
    const Outcome log = Cli("log --simulate 'dc=1.2;sine=100:0.3' --interval 0.05 --count 3 --illuminance");
    ASSERT_EQ(log.exitCode, 0) << log.err;
    const auto lines = Lines(log.out);
    ASSERT_EQ(lines.size(), 4u) << log.out;
    EXPECT_EQ(lines[0], std::string(kLogColumns) + ",illuminance,cct,duv,ra");
    const std::regex time(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto cells = Cells(lines[i]);
        ASSERT_EQ(cells.size(), Cells(lines[0]).size()) << lines[i];
        EXPECT_TRUE(std::regex_match(cells[0], time)) << cells[0];
        EXPECT_GE(std::stod(cells[1]), 0.05 * static_cast<double>(i - 1)) << "row k is taken no sooner than k intervals";
        EXPECT_EQ(cells[2], "100");
        EXPECT_NEAR(std::stod(cells[7]), 0.25, 1e-3);
        EXPECT_EQ(cells[21], "above low risk");
        EXPECT_EQ(cells[24], "pass");
        // The simulated meter's lamp: a 4000 K white LED on the Planckian locus, at 500 lx.
        const std::size_t lux = cells.size() - 4;
        EXPECT_NEAR(std::stod(cells[lux]), 500.0, 0.05);
        EXPECT_NEAR(std::stod(cells[lux + 1]), 4000.0, 20.0);
        EXPECT_NEAR(std::stod(cells[lux + 2]), 0.0, 0.002);
        EXPECT_GT(std::stod(cells[lux + 3]), 50.0);
    }

    const Outcome json = Cli("log --simulate 'dc=1.2;sine=100:0.3' --interval 0.01 --duration 0.025 --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto objects = Lines(json.out);
    ASSERT_EQ(objects.size(), 3u) << json.out;  // at 0, 0.01 and 0.02 s
    for (const std::string& object : objects) {
        EXPECT_EQ(object.rfind("{\"time\":\"", 0), 0u) << object;
        EXPECT_NE(object.find(R"("pstLM":null,"ieee1789":"above low risk","ecodesignSvm":"fail")"), std::string::npos)
            << object;
    }
}

// A meter pulled out mid-log: every row taken before is in the file, and the log fails after.
TEST_F(CliTest, ALogThatLosesItsMeterKeepsItsRows) {
    const std::string csv = (dir / "log.csv").string();
    const Outcome log = Cli("log --simulate 'dc=1.2;sine=100:0.3;unplug=3' --interval 0.01 --count 100 --csv " + csv);
    EXPECT_EQ(log.exitCode, 1);
    const auto lines = Lines(ReadWholeFile(csv));
    ASSERT_GE(lines.size(), 3u) << "the header and at least two rows";
    EXPECT_LT(lines.size(), 101u);
    EXPECT_EQ(lines[0], kLogColumns);
    EXPECT_NE(log.err.find("the meter failed after " + std::to_string(lines.size() - 1) + " rows; every row taken is written"),
              std::string::npos)
        << log.err;
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(Cells(lines[i])[2], "100") << lines[i];
    EXPECT_TRUE(log.out.empty());
}

// Ctrl-C ends a log that would run for an hour: the rows taken stay, and the exit status is 0.
TEST_F(CliTest, CtrlCEndsALogKeepingItsRows) {
    const std::filesystem::path csv = dir / "long.csv";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(QUAVIX_CLI, QUAVIX_CLI, "log", "--simulate", "dc=1.2;sine=100:0.3", "--interval", "0.02", "--duration",
                "3600", "--csv", csv.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits for two rows, however long the machine takes; the CTest limit ends a run that hangs.
    while (Lines(ReadWholeFile(csv)).size() < 3) ::usleep(10000);
    ::kill(child, SIGINT);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto lines = Lines(ReadWholeFile(csv));
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(Cells(lines[i]).size(), Cells(lines[0]).size()) << lines[i];
}

TEST_F(CliTest, LogCommandLinesThatMeanNothing) {
    for (const auto& [arguments, message] : {std::pair{"log --simulate '' --count 2", "log needs --interval SECONDS"},
                                            {"log --simulate '' --interval 1", "either --count N or --duration"},
                                            {"log --simulate '' --interval 1 --count 2 --duration 5", "either --count"},
                                            {"log --simulate '' --interval 0 --count 2", "--interval needs a number"},
                                            {"log --simulate '' --interval x --count 2", "--interval needs a number"},
                                            {"log --simulate '' --interval 1 --count 2 more", "unexpected word"}}) {
        const Outcome run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.err.find(message), std::string::npos) << arguments << ": " << run.err;
    }
}

// Several files: a row each in their order, whatever order the workers finish in; a damaged file
// gets its row with the error, and the others are all written.
TEST_F(CliTest, AnalyseOfManyFilesWritesARowEach) {
    std::vector<std::string> files;
    for (const char* light : {"dc=1.2;sine=100:0.3", "dc=1.2;sine=120:0.06", "dc=1", "dc=2;rect=100:0.5:0.4"}) {
        files.push_back((dir / ("lamp" + std::to_string(files.size()) + ".xls")).string());
        ASSERT_EQ(Cli(std::string("measure --simulate '") + light + "' --save " + files.back()).exitCode, 0);
    }
    std::ofstream(dir / "damaged.xls") << "Sample Number\t1024\r\nSample Frequency\t4096\r\nt\tVoltage\r\n0\tbad\r\n";
    files.insert(files.begin() + 2, (dir / "damaged.xls").string());
    std::string list;
    for (const std::string& f : files) list += " " + f;

    const Outcome batch = Cli("analyse" + list + " --jobs 3");
    EXPECT_EQ(batch.exitCode, 1);
    const auto lines = Lines(batch.out);
    ASSERT_EQ(lines.size(), files.size() + 1) << batch.out;
    const auto header = Cells(lines[0]);
    EXPECT_EQ(lines[0], std::string("file,source,sampleCount,sampleRate,") +
                            std::string(kLogColumns).substr(std::string("time,elapsedSeconds,").size()) + ",error");
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto cells = Cells(lines[i + 1]);
        ASSERT_EQ(cells.size(), header.size()) << lines[i + 1];
        EXPECT_EQ(cells[0], files[i]);
        const bool damaged = files[i].ends_with("damaged.xls");
        EXPECT_EQ(cells[1], damaged ? "" : "text");
        EXPECT_EQ(cells.back().empty(), !damaged) << cells.back();
        if (damaged) {
            // The message holds quotes: its cell is quoted, the quotes doubled.
            EXPECT_NE(cells.back().find("line 4: \"\"bad\"\" is not a voltage\""), std::string::npos) << cells.back();
        }
    }
    EXPECT_EQ(Cells(lines[3])[0], files[2]);

    // The same rows through one worker; the CSV to a file; a JSON array of the one-file objects.
    const Outcome one = Cli("analyse" + list + " --jobs 1 --csv " + (dir / "batch.csv").string());
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(ReadWholeFile(dir / "batch.csv"), batch.out);
    const Outcome json = Cli("analyse" + list + " --json");
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(json.out.rfind("[{\"file\":\"" + files[0] + "\",\"source\":\"text\"", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("{\"file\":\"" + files[2] + "\",\"error\":"), std::string::npos) << json.out;
    EXPECT_EQ(Count(json.out, "\"figuresTrustworthy\":"), 4);
    const Outcome single = Cli("analyse " + files[0] + " --json");
    EXPECT_EQ(single.out.front(), '{') << "one file: the object as it always was";
}

TEST_F(CliTest, WarningsAndConstantLightOfMeasurements) {
    struct Case {
        const char* arguments;
        const char* expected;
    };
    for (const Case& c : {
             Case{"--simulate 'dc=4;sine=100:1' --gain 1",
                  R"("warnings":["clipped: choose a higher range or auto gain"],"figuresTrustworthy":false)"},
             Case{"--simulate 'dc=0.05;sine=100:0.01'", R"("warnings":["low light: )"},
             Case{"--simulate 'dc=1;sine=1000:0.2;sine=15000:0.01'",
                  R"("warnings":["content near the Nyquist frequency: sample faster"])"},
             Case{"--simulate 'dc=1;sine=1:0.2' --rate 1024 --samples 1024", R"("warnings":["record too short)"},
             Case{"--simulate 'dc=1;sine=8:0.2' --rate 1024 --samples 32768", R"("warnings":["PstLM not computed: )"},
             Case{"--simulate 'dc=1'",
                  R"("verdicts":{"constantLight":true,"ieee1789":{"class":"no observable effect","limit":null,)"
                  R"("modulationPercent":0,"frequencyHz":null},"ecodesign2019":{"svm":"pass","pstLM":"not measured"},)"
                  R"("ja8":"pass"},"warnings":[],"figuresTrustworthy":true)"},
         }) {
        const Outcome run = Cli(std::string("measure --json ") + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.arguments << ": " << run.out;
    }
    const Outcome text = Cli("measure --simulate 'dc=4;sine=100:1' --gain 1");
    EXPECT_NE(text.out.find("warning: clipped: choose a higher range or auto gain\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("warning: the figures above are untrustworthy\n"), std::string::npos) << text.out;
}

// The colour of the simulated meter's light: F11, for which argyll gives CCT 4000.8 K and Ra 82.8
// (tests/data/argyll_cie_illuminant_figures.txt), as the meter reads it (380-780 nm, floats):
// one figure per line, or one JSON object with every figure unrounded.
TEST_F(CliTest, ColourOfTheSimulatedMeter) {
    const Outcome text = Cli("colour --simulate 'spectrum=F11'");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.find("Meter: SIM00001 (TX4-AX)\nIlluminance: 500.0 Lux\nX: "), 0u) << text.out;
    // Meter and illuminance, 9 colour figures, Ra and R1-R14, Rf and Rg, 16 Rf,h and 16 Rcs,h.
    EXPECT_EQ(Count(text.out, "\n"), 2 + 9 + 15 + 2 + 32) << text.out;
    std::smatch cct, ra;
    ASSERT_TRUE(std::regex_search(text.out, cct, std::regex("\nCCT: ([0-9]+) K\n"))) << text.out;
    EXPECT_NEAR(std::stod(cct[1]), 4000.8, 1.0);
    ASSERT_TRUE(std::regex_search(text.out, ra, std::regex("\nRa: ([0-9.]+)\n"))) << text.out;
    EXPECT_NEAR(std::stod(ra[1]), 82.8, 0.4);
    EXPECT_NE(text.out.find("\nRcs,h16: "), std::string::npos);
    EXPECT_EQ(text.out.find("warning"), std::string::npos) << text.out;

    const Outcome json = Cli("colour --simulate 'spectrum=F11' --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out.find("{\"meter\":\"SIM00001\",\"illuminance\":"), 0u) << json.out;
    EXPECT_NE(json.out.find("\"unit\":\"Lux\""), std::string::npos);
    EXPECT_NEAR(*JsonNumber(json.out, "illuminance"), 500.0, 0.01);
    EXPECT_NEAR(*JsonNumber(json.out, "Y"), *JsonNumber(json.out, "illuminance"), 1e-3);
    EXPECT_NEAR(*JsonNumber(json.out, "cct"), 4000.8, 1.0);
    EXPECT_NEAR(*JsonNumber(json.out, "ra"), 82.8, 0.4);
    for (const auto& [key, count] : {std::pair{"r", 14}, {"rfh", 16}, {"rcsh", 16}}) {
        std::smatch array;
        ASSERT_TRUE(std::regex_search(json.out, array, std::regex("\"" + std::string(key) + "\":\\[([^\\]]*)\\]")));
        EXPECT_EQ(Count(array[1], ",") + 1, count) << key;
    }
    EXPECT_NE(json.out.find("\"valid\":true"), std::string::npos);
    EXPECT_NE(json.out.find("\"warnings\":[]}\n"), std::string::npos) << json.out;
}

// --save writes what the meter measured; --spectrum reads it back. A 3000 K radiator through the
// meter (380-780 nm only) keeps CCT 3000 K within 0.05 K and Duv 0, and renders colours as its
// reference: Ra, Rf and Rg 100. From a file the values are relative (Y = 100), with no meter.
TEST_F(CliTest, ColourOfASavedSpectrum) {
    const std::string file = (dir / "planck.csv").string();
    const Outcome saved = Cli("colour --simulate 'spectrum=planck:3000' --save " + file);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::string csv = ReadWholeFile(file);
    EXPECT_EQ(csv.find("wavelength_nm,value\n380,"), 0u);
    EXPECT_EQ(Count(csv, "\n"), 1 + 401);

    const Outcome json = Cli("colour --spectrum " + file + " --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out.find("\"meter\""), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("\"illuminance\""), std::string::npos) << json.out;
    EXPECT_EQ(*JsonNumber(json.out, "Y"), 100.0);
    EXPECT_NEAR(*JsonNumber(json.out, "cct"), 3000.0, 0.05);
    EXPECT_NEAR(*JsonNumber(json.out, "duv"), 0.0, 1e-5);
    for (const char* index : {"ra", "rf", "rg"}) EXPECT_NEAR(*JsonNumber(json.out, index), 100.0, 0.05) << index;

    const Outcome text = Cli("colour --spectrum " + file);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.find("X: "), 0u) << text.out;
    EXPECT_NE(text.out.find("\nY: 100.000\n"), std::string::npos) << text.out;
}

// A light far from white has a chromaticity but no CCT, and nothing that needs one: the text says
// "not defined" with the warning, the JSON has null.
TEST_F(CliTest, ColourOfALightWithoutACct) {
    std::ofstream green(dir / "green.txt");
    for (int nm = 380; nm <= 780; ++nm) green << nm << "\t" << std::exp(-0.5 * std::pow((nm - 530) / 5.0, 2)) << "\n";
    green.close();
    const Outcome text = Cli("colour --spectrum " + (dir / "green.txt").string());
    ASSERT_EQ(text.exitCode, 0) << text.err;
    for (const char* line : {"\nx: 0.", "\nCCT: not defined\n", "\nDuv: not defined\n", "\nRa: not defined\n",
                             "\nR14: not defined\n", "\nRcs,h16: not defined\n",
                             "\nwarning: |Duv| is above 0.05, too far from the Planckian locus for a CCT"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;

    const Outcome json = Cli("colour --spectrum " + (dir / "green.txt").string() + " --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"cct\":null,\"duv\":null,\"cri\":null,\"tm30\":null,\"warnings\":[\"|Duv| is above"),
              std::string::npos)
        << json.out;
}

TEST_F(CliTest, ColourRefusesFilesAndCommandLinesItCannotUse) {
    const std::string narrow = (dir / "narrow.csv").string(), nan = (dir / "nan.csv").string();
    std::ofstream(narrow) << "400,1\n405,1\n";
    std::ofstream(nan) << "# nm, value\n380,1\n385,nan\n";
    const std::string missing = (dir / "missing.csv").string();
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    for (const Case& c : {Case{"colour --spectrum " + missing, 2, missing + ": cannot be opened: No such file or directory"},
                          {"colour --spectrum " + narrow, 2, narrow + ": it does not reach down to 380 nm"},
                          {"colour --spectrum " + nan, 2, nan + ": line 3: a number is not finite"},
                          {"colour --spectrum " + narrow + " --simulate ''", 2, "--spectrum takes the light from a file"},
                          {"colour --spectrum " + narrow + " --save x.csv", 2, "--spectrum takes the light from a file"},
                          {"colour " + narrow, 2, "colour reads the meter, or a file given with --spectrum FILE"},
                          {"colour --simulate 'spectrum=led:500'", 2,
                           "cannot read the term \"spectrum=led:500\": in led:K, K must lie from 1800 to 10000 K"},
                          {"colour --simulate 'spectrum=F13'", 2, "the CIE fluorescent lamps are F1 to F12"},
                          {"colour --simulate 'dc=1;spectrum=" + missing + "'", 2, missing + ": cannot be opened"},
                          {"colour --simulate '' --save " + (dir / "no" / "such.csv").string(), 1, "cannot be written"}}) {
        const Outcome run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_TRUE(run.out.empty()) << c.arguments << "\n" << run.out;
    }
}

}  // namespace
