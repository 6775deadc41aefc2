// The main window as a desktop user meets it: the meter lost during a capture, the title and the
// status bar, the menus and their shortcuts, recent files, dropped files, the window's place.
#include "main_window_fixture.h"

#include "device/view/device_status_view.h"
#include "series/series_table.h"
#include "shell/main_menus.h"
#include "shell/status_line.h"
#include "ui/notice_banner.h"
#include "ui/skin.h"
#include "ui/user_settings.h"
#include "workspace/measurement_exchange.h"
#include "workspace/option_tab.h"
#include "workspace/pstlm_tab.h"
#include "workspace/series_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

namespace quavix {
namespace {

using testing::Eventually;
using testing::Meter;

const QString kData = QUAVIX_TEST_DATA "/";

class DesktopWindowTest : public testing::MainWindowTest {
protected:
    QString State() const { return window->statusLine().stateLabel->text(); }
    QString MeterStatus() const { return window->statusLine().meterLabel->text(); }
    QAction* Entry(const QString& menu, const QString& text) const {
        for (QMenu* m : window->menuBar()->findChildren<QMenu*>())
            if (m->title() == menu)
                for (QAction* action : m->actions())
                    if (action->text() == text) return action;
        return nullptr;
    }
    // The window on the screen and active, so that its shortcuts reach it.
    void Active() {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
};

// The meter is pulled out 20 s after it was plugged in, while it captures; the window finds it
// gone before the capture does. The series ends and Start reads again, the banner names the
// meter, the charts are marked as its last measurement, and Start with no meter does nothing.
TEST_F(DesktopWindowTest, AMeterLostDuringACaptureIsShownAsLost) {
    SimulatedMeterConfig lamp = Meter("BR-1", "SIM00001");
    lamp.unplugAfter = std::chrono::seconds(20);
    bridge.Attach(lamp);
    Tick();
    ASSERT_TRUE(window->mountedDevice());
    Workspace().startStopButton->click();
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    EXPECT_EQ(window->windowTitle(), "SIM00001 (TX4-AX) \u2014 live \u2014 Quavix");
    clock.Advance(std::chrono::seconds(25));
    Tick();
    EXPECT_FALSE(Workspace().capturing());
    EXPECT_FALSE(Workspace().captureEngine().running());
    EXPECT_EQ(Workspace().startStopButton->text(), "Start");
    EXPECT_EQ(Workspace().banner->text(), "Meter SIM00001 was disconnected.");
    EXPECT_EQ(Workspace().charts().caption(), "Last measurement of SIM00001");
    EXPECT_EQ(Workspace().charts().RawPoints(), 16384);
    EXPECT_EQ(window->windowTitle(), "SIM00001 (TX4-AX) \u2014 last capture \u2014 Quavix");
    EXPECT_EQ(MeterStatus(), "No meter");
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(DeviceNameText(), "Dev : ");
    EXPECT_EQ(Workspace().deviceStatus->tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(prompter.messages.isEmpty());  // no modal box: the timers went on
    Workspace().startStopButton->click();
    EXPECT_EQ(Workspace().startStopButton->text(), "Start");
}

// "Mount" without auto connection and with no meter selected: the meter mounted stays mounted
// and goes on capturing; the status bar says what to do.
TEST_F(DesktopWindowTest, MountWithNothingSelectedKeepsTheMountedMeter) {
    bridge.Attach(Meter("BR-1", "QX-0001"));
    Tick();
    Workspace().startStopButton->click();
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    Workspace().autoConnectionCheck->setChecked(false);
    Workspace().mountButton->click();
    EXPECT_TRUE(Workspace().capturing());
    EXPECT_EQ(DeviceNameText(), "Dev : QX-0001");
    EXPECT_EQ(window->statusBar()->currentMessage(), "Select a meter in the Device Status list, then press Mount.");
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    EXPECT_EQ(Workspace().startStopButton->text(), "Stop");
    EXPECT_TRUE(Workspace().banner->text().isEmpty());
}

// The title names what is on show and the status bar what the program does, through capture,
// save, load and a PstLM run with its progress and Cancel.
TEST_F(DesktopWindowTest, TheTitleAndTheStatusBarFollowWhatIsOnShow) {
    EXPECT_EQ(window->windowTitle(), "Quavix");
    EXPECT_EQ(MeterStatus(), "No meter");
    bridge.Attach(Meter("BR-1", "SIM00001"));
    Tick();
    EXPECT_EQ(MeterStatus(), "SIM00001 (TX4-AX)");
    EXPECT_EQ(State(), "Idle");
    Workspace().startStopButton->click();
    EXPECT_EQ(State(), "Capturing at 32768 Hz");
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    EXPECT_EQ(window->windowTitle(), "SIM00001 (TX4-AX) \u2014 live \u2014 Quavix");
    Workspace().startStopButton->click();
    EXPECT_EQ(window->windowTitle(), "SIM00001 (TX4-AX) \u2014 last capture \u2014 Quavix");
    EXPECT_EQ(State(), "Idle");

    const QString saved = QString::fromStdString((scratch.path() / "bench-lamp-7").string());
    prompter.files = {saved};
    Workspace().actions().saveAs->trigger();
    EXPECT_EQ(window->windowTitle(), "bench-lamp-7.xls \u2014 Quavix");
    EXPECT_EQ(State(), "Showing bench-lamp-7.xls");
    ASSERT_TRUE(window->OpenFile(kData + "tank_1024.xlsx"));
    EXPECT_EQ(window->windowTitle(), "tank_1024.xlsx \u2014 Quavix");

    // A meter that works a thousand times faster than a real one, for a whole PstLM run.
    bridge.Detach("BR-1");
    SimulatedMeterConfig quick = Meter("BR-2", "SIM00002");
    quick.timeScale = 0.001;
    bridge.Attach(quick);
    Tick();
    ASSERT_EQ(MeterStatus(), "SIM00002 (TX4-AX)");
    Workspace().pstCaptureButton->click();
    ASSERT_TRUE(Workspace().pstLmTab().running());
    for (int tick = 0; tick < 75; ++tick) Workspace().pstLmTab().ProgressTick();
    EXPECT_EQ(State(), "PstLM 0:01:14 of 3:00");
    EXPECT_TRUE(window->statusLine().cancelButton->isVisibleTo(window.get()));
    EXPECT_TRUE(window->statusLine().pstLmProgress->isVisibleTo(window.get()));
    EXPECT_EQ(window->statusLine().pstLmProgress->value(), 74);
    EXPECT_EQ(window->statusLine().cancelButton->defaultAction(), Workspace().actions().cancelPstLm);
    ASSERT_TRUE(Eventually([&] { return Workspace().pstLmTab().workerDone(); }));
    Workspace().pstLmTab().CompletionCheck();
    EXPECT_FALSE(window->statusLine().cancelButton->isVisibleTo(window.get()));
    EXPECT_EQ(window->windowTitle(), "PstLM of SIM00002 (TX4-AX) \u2014 Quavix");
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(prompter.messages, QStringList{"Save Finished."});
}

// Each menu holds its commands; the workspace's are its own actions, with the standard shortcuts.
TEST_F(DesktopWindowTest, TheMenusHoldEveryCommandWithItsShortcut) {
    QStringList menus;
    for (QAction* menu : window->menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Measure", "&View", "&Help"}));
    const WorkspaceActions& a = Workspace().actions();
    struct Case {
        const char* menu;
        const char* entry;
        QAction* action;  // the workspace's own, or none for the window's
        QList<QKeySequence> keys;
    };
    for (const Case& c : {Case{"&File", "&Open\u2026", a.open, {QKeySequence("Ctrl+O")}},
                          Case{"&File", "&Save As\u2026", a.saveAs, {QKeySequence("Ctrl+S")}},
                          Case{"&File", "&Export Report\u2026", a.exportReport, {QKeySequence("Ctrl+P")}},
                          Case{"&File", "&Quit", nullptr, {QKeySequence("Ctrl+Q")}},
                          Case{"&Measure", "&Start", a.startStop, {QKeySequence("Space"), QKeySequence("F5")}},
                          Case{"&Measure", "&Dark Calibration", a.darkCalibration, {}},
                          Case{"&Measure", "Read &Illuminance", a.readIlluminance, {}},
                          Case{"&Measure", "&PstLM Capture", a.pstLmCapture, {}},
                          Case{"&Measure", "&Cancel PstLM", a.cancelPstLm, {}},
                          Case{"S&eries", "&Record", a.recordSeries, {}},
                          Case{"S&eries", "&Add Current", a.addToSeries, {}},
                          Case{"S&eries", "&Export CSV\u2026", a.exportSeries, {}},
                          Case{"S&eries", "&Clear", a.clearSeries, {}},
                          Case{"&View", "&Time Wave", a.showTimeWave, {}},
                          Case{"&View", "&Spectrum (FFT)", a.showSpectrum, {}},
                          Case{"&View", "&JEITA Levels", a.showJeita, {}},
                          Case{"&View", "&Frequency List", a.showFrequencyList, {}},
                          Case{"&View", "&Logarithmic Frequency Axis", a.logFrequencyAxis, {}},
                          Case{"&Help", "&Keyboard Shortcuts", nullptr, {}},
                          Case{"&Help", "&About Quavix", nullptr, {}}}) {
        QAction* entry = Entry(c.menu, c.entry);
        ASSERT_TRUE(entry) << c.entry;
        if (c.action) {
            EXPECT_EQ(entry, c.action) << c.entry;
        }
        EXPECT_EQ(entry->shortcuts(), c.keys) << c.entry;
    }
    EXPECT_TRUE(Entry("&File", "Open &Recent"));
}

// A dimmer sweep recorded across meters: the rows outlive the meter pulled out and the next one
// mounted, and quitting with rows that have not been exported asks first (No keeps the window).
TEST_F(DesktopWindowTest, SeriesRowsOutliveTheMetersAndQuittingAsksForThem) {
    bridge.Attach(Meter("BR-1", "SIM00001"));
    Tick();
    Workspace().actions().recordSeries->trigger();
    Workspace().seriesPanel->labelEdit->setText("dim 100 %");
    Workspace().startStopButton->click();
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    bridge.Detach("BR-1");
    Tick();
    ASSERT_FALSE(window->mountedDevice());
    bridge.Attach(Meter("BR-2", "SIM00002"));
    Tick();
    ASSERT_EQ(DeviceNameText(), "Dev : SIM00002");
    Workspace().seriesPanel->labelEdit->setText("dim 50 %");
    ASSERT_FALSE(Workspace().capturing());  // the lost meter ended the capture
    Workspace().startStopButton->click();
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    const SeriesTable& table = Workspace().seriesPanel->table();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.row(0).label, "dim 100 %");
    EXPECT_EQ(table.row(1).label, "dim 50 %");

    prompter.yesNo = {false};
    QCloseEvent kept;
    QApplication::sendEvent(window.get(), &kept);
    EXPECT_FALSE(kept.isAccepted());
    EXPECT_EQ(prompter.questions, QStringList{"Quit Quavix?: The series has 2 rows that have not been exported. "
                                              "Quitting now loses them. Quit anyway?"});
    EXPECT_TRUE(Workspace().capturing());

    prompter.files = {QString::fromStdString((scratch.path() / "sweep.csv").string())};
    Workspace().actions().exportSeries->trigger();
    ASSERT_TRUE(table.exported());
    QCloseEvent close;
    QApplication::sendEvent(window.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_EQ(prompter.questions.size(), 1);  // nothing would be lost
}

// Shortcuts reach their commands from anywhere in the window; Space typed into an edit is text.
TEST_F(DesktopWindowTest, ShortcutsStartAndStopTheCaptureAndOpenTheDialogs) {
    bridge.Attach(Meter("BR-1", "QX-0001"));
    Tick();
    Active();
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_TRUE(Workspace().capturing());
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_FALSE(Workspace().capturing());

    Workspace().controlPages->setCurrentIndex(0);
    QLineEdit* cutoff = Workspace().optionTab->cutoffEdit;
    Workspace().optionTab->filterCheck->setChecked(true);
    cutoff->setEnabled(true);
    cutoff->setFocus();
    cutoff->setText("ignore");
    QTest::keyClick(cutoff, Qt::Key_Space);
    EXPECT_FALSE(Workspace().capturing());
    EXPECT_EQ(cutoff->text(), "ignore ");

    // A focused check box takes its Space itself.
    QCheckBox* automatic = Workspace().autoConnectionCheck;
    Workspace().controlPages->setCurrentIndex(2);
    automatic->setFocus();
    QTest::keyClick(automatic, Qt::Key_Space);
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_FALSE(Workspace().capturing());

    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(prompter.lastOpen);
    QStringList filters;
    for (const FileType& type : prompter.lastOpen->types) filters << FileFilter(type);
    EXPECT_EQ(filters, (QStringList{"Data files and workbooks (*.xls *.xlsx *.txt)", "All files (*)"}));
    // Nothing measured yet: nothing to save, and no dialog asks for a name in vain.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(prompter.lastSave);
    Workspace().optionTab->filterCheck->setChecked(false);  // the 8 Hz file has no room for a cut-off
    cutoff->setText("1000");
    ASSERT_TRUE(window->OpenFile(kData + "tank_small.xls")) << prompter.messages.join("; ").toStdString();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(prompter.lastSave);
}

// Open Recent lists the files last opened or saved, the latest first, and opens them; the list
// outlives the window.
TEST_F(DesktopWindowTest, OpenRecentListsTheLastFilesAndOpensThem) {
    ASSERT_TRUE(window->OpenFile(kData + "tank_small.xls"));
    ASSERT_TRUE(window->OpenFile(kData + "tank_1024.xlsx"));
    QMenu* recent = window->menus().recentMenu;
    emit recent->aboutToShow();
    QStringList entries;
    for (QAction* entry : recent->actions()) entries << entry->text();
    EXPECT_EQ(entries, (QStringList{"&1 tank_1024.xlsx", "&2 tank_small.xls", "", "&Clear List"}));
    recent->actions()[1]->trigger();
    EXPECT_EQ(window->windowTitle(), "tank_small.xls \u2014 Quavix");
    EXPECT_EQ(UserSettings().RecentFiles().front(), kData + "tank_small.xls");

    recent->actions().last()->trigger();  // Clear List
    emit recent->aboutToShow();
    EXPECT_EQ(recent->actions().size(), 2);  // the separator and a disabled Clear List
    EXPECT_FALSE(recent->actions().last()->isEnabled());
}

// A data file dragged onto the window is taken and opened; anything but one local file is not.
TEST_F(DesktopWindowTest, AFileDroppedOnTheWindowIsOpened) {
    const auto offer = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        QApplication::processEvents();
        return true;
    };
    EXPECT_FALSE(offer({QUrl::fromLocalFile(kData + "tank_small.xls"), QUrl::fromLocalFile(kData + "tank_1024.xls")}));
    EXPECT_FALSE(offer({QUrl("https://quavix.example.org/tank.xls")}));
    EXPECT_TRUE(offer({QUrl::fromLocalFile(kData + "tank_1024.xls")}));
    EXPECT_EQ(Workspace().tank().analyser()->sampleCount(), 1024u);
    EXPECT_EQ(Workspace().controlPages->currentIndex(), 0);  // the figures are in view
    EXPECT_EQ(window->windowTitle(), "tank_1024.xls \u2014 Quavix");
}

// What a second copy of the program asks: the window comes to the front, with the file open.
TEST_F(DesktopWindowTest, ASecondCopysRequestBringsTheWindowToTheFrontWithItsFile) {
    window->showMinimized();
    QApplication::processEvents();
    window->ActivateFor(kData + "tank_1024.xlsx");
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "tank_1024.xlsx \u2014 Quavix");
    EXPECT_EQ(Workspace().controlPages->currentIndex(), 0);
    window->ActivateFor(QString());  // only to the front: what is on show stays
    EXPECT_EQ(window->windowTitle(), "tank_1024.xlsx \u2014 Quavix");
}

// The first window is centred on the screen; a later one comes back where the last was left,
// at its size.
TEST_F(DesktopWindowTest, TheWindowStartsCentredAndThenWhereItWasLeft) {
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_EQ(window->geometry().center(), screen.center());
    window->show();
    window->setGeometry(40, 30, 1100, 800);
    QApplication::processEvents();
    window->close();
    window = std::make_unique<MainWindow>(list, prompter, std::make_unique<testing::ManualTimer>(),
                                          MainWindow::Options{.startMonitor = false});
    EXPECT_EQ(window->geometry(), QRect(40, 30, 1100, 800));
}

// Help: the shortcuts come from the actions themselves; About links to the web site in a colour
// that reads on the dark skin.
TEST_F(DesktopWindowTest, HelpListsTheShortcutsAndAboutLinksTheSite) {
    Entry("&Help", "&Keyboard Shortcuts")->trigger();
    Entry("&Help", "&About Quavix")->trigger();
    ASSERT_EQ(prompter.informations.size(), 2);
    for (const char* row : {"Ctrl+O", "Open\u2026", "Space or F5", "Start", "Ctrl+Q", "Quit"})
        EXPECT_TRUE(prompter.informations[0].contains(row)) << row;
    EXPECT_TRUE(prompter.informations[1].startsWith("About Quavix: "));
    EXPECT_TRUE(prompter.informations[1].contains(QString("style=\"color: %1\"").arg(kLinkColour)));
}

}  // namespace
}  // namespace quavix
