// The window's settings: one file beside qxcon.ini, which is left as it was; the recent files.
#include "ui/user_settings.h"

#include "support/qstring_printer.h"
#include "support/test_files.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quavix {
namespace {

// SetUp points XDG_CONFIG_HOME at this test's scratch folder before any UserSettings is made, so
// the settings file is written there and not in the real configuration folder; the expected path
// is that folder plus "/quavix.conf".
class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1); }
    QString Folder() const { return QString::fromStdString(scratch.path().string()); }
    const testing::ScratchDirectory scratch{"settings"};
};

// The ini is written in binary mode with CR LF endings and a comment line, so any rewrite of it,
// even of its line endings, would differ from the bytes read back at the end.
TEST_F(UserSettingsTest, KeptBesideTheConfigurationFileWhichStaysAsItWas) {
    const std::string ini = "[FLK_INFO]\r\nCOLUMN1=SVM\r\n; a comment\r\n";
    std::ofstream(scratch.path() / "qxcon.ini", std::ios::binary) << ini;
    {
        // This object lives in its own block and is destroyed before `later` is made, so the
        // values must be found again by a fresh object reading the same file.
        UserSettings settings;
        EXPECT_EQ(settings.path(), Folder() + "/quavix.conf");
        EXPECT_EQ(settings.Folder("data"), QDir::homePath());  // nothing used yet
        // RememberFolderOf is given a file path and keeps only its folder, which is why
        // Folder("data") later equals the scratch folder itself.
        settings.RememberFolderOf("data", Folder() + "/run1.xls");
        settings.SetText("report/inspector", "Ann Lee");
        settings.SetWindowGeometry("geometry");
    }
    const UserSettings later;  // another object, as after a restart
    EXPECT_EQ(later.Folder("data"), Folder());
    EXPECT_EQ(later.Text("report/inspector"), "Ann Lee");
    EXPECT_EQ(later.WindowGeometry(), "geometry");
    EXPECT_EQ(testing::ReadWholeFile(scratch.path() / "qxcon.ini"), ini);
}

// Ten distinct files go in, then run5 again: the list keeps eight, latest first, so run1 and run2
// drop off and run5 moves to the front without a second entry, giving 5, 10, 9, 8, 7, 6, 4, 3.
TEST_F(UserSettingsTest, TheEightFilesLastUsedTheLatestFirst) {
    UserSettings settings;
    for (int i = 1; i <= 10; ++i) settings.AddRecentFile(Folder() + QString("/run%1.xls").arg(i));
    settings.AddRecentFile(Folder() + "/run5.xls");  // again: moves to the front, once
    QStringList expected;
    for (int i : {5, 10, 9, 8, 7, 6, 4, 3}) expected << Folder() + QString("/run%1.xls").arg(i);
    EXPECT_EQ(settings.RecentFiles(), expected);
    settings.RemoveRecentFile(Folder() + "/run10.xls");
    EXPECT_EQ(settings.RecentFiles().size(), 7);
    settings.ClearRecentFiles();
    EXPECT_TRUE(settings.RecentFiles().isEmpty());
}

}  // namespace
}  // namespace quavix
