#include "ui/skin.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quavix {
namespace {

// An installed tree (bin/ beside share/quavix/skin) and a build tree (skin/ beside the program).
TEST(SkinFolder, BesideTheProgramElseInTheInstalledDataFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir prefix(root.path());
    ASSERT_TRUE(prefix.mkpath("bin") && prefix.mkpath("share/quavix/skin"));
    const QString bin = prefix.filePath("bin");
    EXPECT_EQ(SkinFolder(bin), prefix.filePath("share/quavix/skin"));

    ASSERT_TRUE(prefix.mkpath("bin/skin"));
    EXPECT_EQ(SkinFolder(bin), prefix.filePath("bin/skin"));
}

}  // namespace
}  // namespace quavix
