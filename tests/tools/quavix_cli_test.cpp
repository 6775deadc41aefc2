// Runs the built quavix-cli as a user or a script would, and checks what it prints and returns.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("quavix_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // `arguments` is shell text: quote what needs quoting.
    Outcome Cli(const std::string& arguments) const {
        const std::string command = "XDG_CONFIG_HOME=" + dir.string() + " " + std::string(QUAVIX_CLI) + " " + arguments + " >" + (dir / "out").string() + " 2>" +
                                    (dir / "err").string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
    }

    std::filesystem::path dir;
};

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
                          Case{"devices --usb-id 12345:1", "--usb-id"}, Case{"measure --count", "--count needs a value"}}) {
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

    // The 100-tap filter at 1000 Hz passes 0 Hz with a gain of 0.9964 at 32768 Hz (its
    // coefficients are not rescaled), which shows in the filtered block's mean level.
    const Outcome filtered = Cli("analyse " + (dir / "m.xls").string() + " --filter 1000 --json");
    ASSERT_EQ(filtered.exitCode, 0);
    EXPECT_NEAR(*JsonNumber(filtered.out, "dcVolts"), 0.9964 * *JsonNumber(analyse.out, "dcVolts"), 1e-3);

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

TEST_F(CliTest, PstLMMeasurementWithProgress) {
    const Outcome run = Cli("pstlm --simulate 'dc=1.5;sine=8.8:0.004725' --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NEAR(*JsonNumber(run.out, "pstLM"), 0.712, 0.004);
    EXPECT_NE(run.err.find("PstLM capture: 100 %"), std::string::npos);
}

TEST_F(CliTest, BadFilesAreRefusedWithOneLine) {
    std::ofstream(dir / "notes.txt") << "shopping list\r\nmilk\r\n";
    std::ofstream(dir / "huge.xls") << "Sample Number\t900000000\r\nSample Frequency\t4096\r\n";
    std::filesystem::create_directories(dir / "folder.xls");
    struct Case {
        std::string file;
        const char* message;
    };
    for (const Case& c : {Case{(dir / "missing.xls").string(), "no such file"},
                          Case{(dir / "notes.txt").string(), "not a data file"},
                          Case{(dir / "huge.xls").string(), "out of range"},
                          Case{(dir / "folder.xls").string(), "not a file"}}) {
        const Outcome run = Cli("analyse " + c.file);
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(CliTest, MeterFailuresExitWithOne) {
    const Outcome unplugged = Cli("measure --simulate 'dc=1;unplug=1.5' --count 5 --json");
    EXPECT_EQ(unplugged.exitCode, 1);
    EXPECT_NE(unplugged.err.find("failed during block 2"), std::string::npos) << unplugged.err;
    EXPECT_TRUE(unplugged.out.empty());

    const Outcome pst = Cli("pstlm --simulate 'dc=1;unplug=60'");
    EXPECT_EQ(pst.exitCode, 1);
    EXPECT_NE(pst.err.find("failed during the PstLM capture"), std::string::npos) << pst.err;

    const Outcome save = Cli("measure --simulate '' --save " + (dir / "no" / "such" / "dir.xls").string());
    EXPECT_EQ(save.exitCode, 1);
    EXPECT_NE(save.err.find("cannot be written"), std::string::npos) << save.err;

    // No meter on this machine's USB bus (or no bus at all): either way a failure, not a crash.
    const Outcome none = Cli("measure --usb-id 1234:5678");
    EXPECT_EQ(none.exitCode, 1) << none.err;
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

}  // namespace
