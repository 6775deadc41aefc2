#include "ui/skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <cmath>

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

// Relative luminance and contrast ratio as WCAG 2 defines them.
double Luminance(QColor c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of `image` has against `background`.
double StrongestContrast(const QImage& image, QColor background) {
    double strongest = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) strongest = std::max(strongest, Contrast(image.pixelColor(x, y), background));
    return strongest;
}

// Under the dark skin an unticked box still shows its box, and a link its text: drawn, their
// pixels stand out from the background by at least the 3:1 WCAG asks of controls.
TEST(Skin, UntickedBoxesAndLinksReadOnTheDarkSkin) {
    ASSERT_TRUE(ActivateSkin(QUAVIX_SKIN_FOLDER, "Cold"));
    const QColor background("#1f2a36");
    QWidget holder;
    auto* box = new QCheckBox(&holder);  // no text: only the box is drawn
    box->adjustSize();
    const QImage unticked = box->grab().toImage();
    EXPECT_GE(StrongestContrast(unticked, background), 3.0);
    box->setChecked(true);
    EXPECT_NE(box->grab().toImage(), unticked);
    auto* link = new QLabel(QString("<a href=\"https://quavix.example.org\" style=\"color: %1\">____</a>").arg(kLinkColour), &holder);
    link->adjustSize();
    EXPECT_GE(StrongestContrast(link->grab().toImage(), background), 4.5);
    qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace quavix
