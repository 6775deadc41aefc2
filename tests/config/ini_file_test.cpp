/*
 * Tests the settings file in a scratch directory: IniFile::Load reads a file, or starts empty when
 * there is none, Read and Write match sections and keys in any case, and Save rewrites the whole
 * text with CRLF line ends, keeping comments, blank lines and other sections. Loading refuses a
 * folder, an unreadable file and a file over kMaxFileSize. The flicker columns and where the file
 * lives are checked as well.
 */
#include "config/flicker_columns.h"
#include "config/ini_file.h"
#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quavix {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    // scratch is declared before dir, so dir refers to a directory that already exists when it is
    // bound.
    const testing::ScratchDirectory scratch{"ini"};
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstSaveCreatesIt) {
    // Neither the file nor the sub folder exists, yet loading succeeds with no content; Save makes
    // the folder.
    auto loaded = IniFile::Load(dir / "sub" / "qxcon.ini");
    ASSERT_TRUE(loaded);
    IniFile& ini = *loaded;
    EXPECT_EQ(ini.Read("FLK_INFO", "COLUMN1", "contrast"), "contrast");
    ini.Write("FLK_INFO", "COLUMN1", "RMS %");
    ini.Write("FLK_INFO", "COLUMN2", "SVM");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(testing::ReadWholeFile(dir / "sub" / "qxcon.ini"), "[FLK_INFO]\r\nCOLUMN1=RMS %\r\nCOLUMN2=SVM\r\n");
}

TEST_F(IniFileTest, KeepsEverythingElseAndWritesValuesAsTheyAre) {
    // The input mixes CRLF with bare line feeds, pads a value with blanks and spells the section
    // and key in lower or mixed case.
    std::ofstream(dir / "qxcon.ini", std::ios::binary)
        << "; settings\r\n[Other]\r\nA=1\r\n\r\n[flk_info]\r\nColumn1 = old value \r\nX=keep\r\n\r\n[Last]\nB=2\n";
    IniFile ini = *IniFile::Load(dir / "qxcon.ini");
    EXPECT_EQ(ini.Read("FLK_INFO", "COLUMN1", "d"), "old value");  // names match in any case
    ini.Write("FLK_INFO", "COLUMN1", "\"quoted\"; and = more");
    ini.Write("FLK_INFO", "COLUMN2", "new");
    ini.Write("New", "K", "v");
    ASSERT_TRUE(ini.Save());
    // The rewritten key takes the spelling given to Write while the section header keeps the
    // file's. A new key goes after the last key of its section, before the blank line, and a new
    // section goes at the end; bare line feeds come back as CRLF.
    EXPECT_EQ(testing::ReadWholeFile(dir / "qxcon.ini"),
              "; settings\r\n[Other]\r\nA=1\r\n\r\n[flk_info]\r\nCOLUMN1=\"quoted\"; and = more\r\nX=keep\r\nCOLUMN2=new\r\n"
              "\r\n[Last]\r\nB=2\r\n[New]\r\nK=v\r\n");
    const IniFile again = *IniFile::Load(dir / "qxcon.ini");
    EXPECT_EQ(again.Read("FLK_INFO", "COLUMN1", ""), "\"quoted\"; and = more");
    EXPECT_EQ(again.Read("Last", "B", ""), "2");
    EXPECT_EQ(again.Read("Other", "X", "none"), "none");  // keys belong to their own section
}

// A file that is there but cannot be read is no empty file: loading fails, so that nothing
// writes the file anew with only what it knows.
TEST_F(IniFileTest, AFileThatCannotBeReadDoesNotLoad) {
    EXPECT_FALSE(IniFile::Load(dir));  // a folder, not a file
    std::ofstream(dir / "qxcon.ini", std::ios::binary) << "[USB]\r\nIDS=1234:5678\r\n";
    std::filesystem::permissions(dir / "qxcon.ini", std::filesystem::perms::none);
    const bool readable = static_cast<bool>(std::ifstream(dir / "qxcon.ini"));  // root reads anything
    EXPECT_EQ(IniFile::Load(dir / "qxcon.ini").has_value(), readable);
    std::filesystem::permissions(dir / "qxcon.ini", std::filesystem::perms::owner_all);
}

// The new text goes to a file beside the old one, which it then replaces: a failed write leaves
// the old file whole and no temporary file behind.
TEST_F(IniFileTest, SavingReplacesTheFileOnlyOnceTheNewTextIsWritten) {
    const auto path = dir / "qxcon.ini";
    std::ofstream(path, std::ios::binary) << "[USB]\r\nIDS=1234:5678\r\n";
    IniFile ini = *IniFile::Load(path);
    ini.Write("FLK_INFO", "COLUMN1", "SVM");
    {
        // The old text is 22 bytes and the new one 47 (12 more for the section header, 13 for the
        // key), so a 32-byte limit makes the write fail.
        const quavix::testing::FileSizeLimit limit(32);  // the new text is longer
        EXPECT_FALSE(ini.Save());
    }
    EXPECT_EQ(testing::ReadWholeFile(path), "[USB]\r\nIDS=1234:5678\r\n");
    // One entry in the folder means no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(testing::ReadWholeFile(path), "[USB]\r\nIDS=1234:5678\r\n[FLK_INFO]\r\nCOLUMN1=SVM\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // Loading a path under a missing folder succeeds; turning that folder's name into a plain file
    // leaves Save nowhere to write.
    IniFile blocked = *IniFile::Load(dir / "file" / "qxcon.ini");
    std::ofstream(dir / "file") << "not a folder";
    blocked.Write("S", "K", "V");
    EXPECT_FALSE(blocked.Save());
}

TEST_F(IniFileTest, AFileBeyondTheSizeLimitDoesNotLoad) {
    // A file of exactly kMaxFileSize bytes, all one comment line, still loads; one byte more and
    // it does not.
    std::ofstream(dir / "qxcon.ini", std::ios::binary) << std::string(IniFile::kMaxFileSize, ';');
    EXPECT_TRUE(IniFile::Load(dir / "qxcon.ini"));
    std::ofstream(dir / "qxcon.ini", std::ios::binary | std::ios::app) << ";";
    EXPECT_FALSE(IniFile::Load(dir / "qxcon.ini"));
}

TEST_F(IniFileTest, FlickerColumnsWithTheirDefaults) {
    std::ofstream(dir / "qxcon.ini", std::ios::binary) << "[FLK_INFO]\r\nCOLUMN2=SVM\r\nCOLUMN7=None\r\n";
    IniFile ini = *IniFile::Load(dir / "qxcon.ini");
    EXPECT_EQ(ReadFlickerColumns(ini),
              (FlickerColumns{"contrast", "SVM", "RMS %", "RMS dB", "Jeita %", "Jeita dB", "None"}));
    WriteFlickerColumns(ini, {"A", "B", "C", "D", "E", "F", "G"});
    ASSERT_TRUE(ini.Save());
    // Keys already in the file are overwritten in place, and the missing ones follow in column
    // order.
    EXPECT_EQ(testing::ReadWholeFile(dir / "qxcon.ini"),
              "[FLK_INFO]\r\nCOLUMN2=B\r\nCOLUMN7=G\r\nCOLUMN1=A\r\nCOLUMN3=C\r\nCOLUMN4=D\r\nCOLUMN5=E\r\nCOLUMN6=F\r\n");
}

TEST(ConfigFilePath, XdgConfigHomeElseHomeConfig) {
    // The value is copied, since setenv may invalidate the pointer getenv returned.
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
