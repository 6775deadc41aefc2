#include "config/flicker_columns.h"
#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quavix {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("quavix_ini_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstSaveCreatesIt) {
    IniFile ini = IniFile::Load(dir / "sub" / "qxcon.ini");
    EXPECT_EQ(ini.Read("FLK_INFO", "COLUMN1", "contrast"), "contrast");
    ini.Write("FLK_INFO", "COLUMN1", "RMS %");
    ini.Write("FLK_INFO", "COLUMN2", "SVM");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Slurp(dir / "sub" / "qxcon.ini"), "[FLK_INFO]\r\nCOLUMN1=RMS %\r\nCOLUMN2=SVM\r\n");
}

TEST_F(IniFileTest, KeepsEverythingElseAndWritesValuesAsTheyAre) {
    std::ofstream(dir / "qxcon.ini", std::ios::binary)
        << "; settings\r\n[Other]\r\nA=1\r\n\r\n[flk_info]\r\nColumn1 = old value \r\nX=keep\r\n\r\n[Last]\nB=2\n";
    IniFile ini = IniFile::Load(dir / "qxcon.ini");
    EXPECT_EQ(ini.Read("FLK_INFO", "COLUMN1", "d"), "old value");  // names match in any case
    ini.Write("FLK_INFO", "COLUMN1", "\"quoted\"; and = more");
    ini.Write("FLK_INFO", "COLUMN2", "new");
    ini.Write("New", "K", "v");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Slurp(dir / "qxcon.ini"),
              "; settings\r\n[Other]\r\nA=1\r\n\r\n[flk_info]\r\nCOLUMN1=\"quoted\"; and = more\r\nX=keep\r\nCOLUMN2=new\r\n"
              "\r\n[Last]\r\nB=2\r\n[New]\r\nK=v\r\n");
    const IniFile again = IniFile::Load(dir / "qxcon.ini");
    EXPECT_EQ(again.Read("FLK_INFO", "COLUMN1", ""), "\"quoted\"; and = more");
    EXPECT_EQ(again.Read("Last", "B", ""), "2");
    EXPECT_EQ(again.Read("Other", "X", "none"), "none");  // keys belong to their own section
}

TEST_F(IniFileTest, UnwritableFileReportsFailure) {
    IniFile ini = IniFile::Load(dir);  // a folder, not a file
    ini.Write("S", "K", "V");
    EXPECT_FALSE(ini.Save());
}

TEST_F(IniFileTest, OversizedFileReadsAsEmptyAndIsNotOverwritten) {
    const std::string big = "[FLK_INFO]\r\nCOLUMN1=SVM\r\n" + std::string(IniFile::kMaxFileSize, ';');
    std::ofstream(dir / "qxcon.ini", std::ios::binary) << big;
    IniFile ini = IniFile::Load(dir / "qxcon.ini");
    EXPECT_EQ(ini.Read("FLK_INFO", "COLUMN1", "none"), "none");
    ini.Write("FLK_INFO", "COLUMN1", "RMS %");
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(Slurp(dir / "qxcon.ini"), big);
}

TEST_F(IniFileTest, FlickerColumnsWithTheirDefaults) {
    std::ofstream(dir / "qxcon.ini", std::ios::binary) << "[FLK_INFO]\r\nCOLUMN2=SVM\r\nCOLUMN7=None\r\n";
    IniFile ini = IniFile::Load(dir / "qxcon.ini");
    EXPECT_EQ(ReadFlickerColumns(ini),
              (FlickerColumns{"contrast", "SVM", "RMS %", "RMS dB", "Jeita %", "Jeita dB", "None"}));
    WriteFlickerColumns(ini, {"A", "B", "C", "D", "E", "F", "G"});
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Slurp(dir / "qxcon.ini"),
              "[FLK_INFO]\r\nCOLUMN2=B\r\nCOLUMN7=G\r\nCOLUMN1=A\r\nCOLUMN3=C\r\nCOLUMN4=D\r\nCOLUMN5=E\r\nCOLUMN6=F\r\n");
}

TEST(ConfigFilePath, XdgConfigHomeElseHomeConfig) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-here", 1);
    EXPECT_EQ(ConfigFilePath(), std::filesystem::path("/tmp/xdg-here/qxcon.ini"));
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(ConfigFilePath(), std::filesystem::path("/home/someone/.config/qxcon.ini"));
    if (savedXdg) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
}

}  // namespace
}  // namespace quavix
