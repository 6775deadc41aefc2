// The PstLM tab: a whole 180-second run in simulated time, its failures and its guards.
#include "workspace/pstlm_tab.h"

#include "meter_workspace.h"
#include "workspace/verdict_panel.h"

#include "ui/notice_banner.h"

#include <QAction>
#include <QLabel>
#include <qcustomplot.h>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace quavix {
namespace {

using testing::Eventually;
using PstLmTabTest = testing::MeterWorkspaceTest;

const char* const kMeterButtons[] = {"startStopButton",   "loadButton",          "darkCalibrationButton",
                                     "pstDarkCalibrationButton", "illuminanceButton", "colourMeasureButton",
                                     "mountButton",       "pstCaptureButton"};

// A lamp at 8.8 Hz whose modulation gives a PstLM of about 0.71 (IEC 61000-4-15 unit response).
// The meter reports itself ready after a thousandth of its work time, so that the host polls it a
// few hundred times rather than 360000; the samples keep their 4096 Hz time base.
SimulatedMeterConfig PstLamp() {
    SimulatedMeterConfig c;
    c.light.dcVolts = 1.5;
    c.light.sines = {{8.8, 0.004725}};
    c.timeScale = 0.001;
    return c;
}

TEST_F(PstLmTabTest, AWholeRunShowsProgressThenResultsAndTheLongCapture) {
    Attach(PstLamp());
    PstLmTab& tab = frame->pstLmTab();
    FlickerAnalyser* before = frame->tank().analyser();
    Button("pstCaptureButton")->click();
    ASSERT_TRUE(tab.running());
    EXPECT_EQ(tab.progress->maximum(), 195);
    for (const char* name : kMeterButtons) EXPECT_FALSE(Button(name)->isEnabled()) << name;
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::PstLmRun);
    frame->StartStopClicked();  // even if reached: the meter is the run's
    EXPECT_FALSE(frame->capturing());
    EXPECT_EQ(frame->tank().analyser(), before);  // the measurement shown stays until the run is done

    for (int tick = 0; tick < 75; ++tick) tab.ProgressTick();
    EXPECT_EQ(tab.elapsedLabel->text(), "0:1:14");
    EXPECT_EQ(tab.progress->value(), 74);
    ASSERT_TRUE(Eventually([&] { return tab.workerDone(); }));
    tab.CompletionCheck();

    EXPECT_FALSE(tab.running());
    EXPECT_EQ(tab.elapsedLabel->text(), "Finish");
    EXPECT_EQ(tab.progress->value(), 195);  // full, although it ended before 195 ticks
    for (const char* name : kMeterButtons) EXPECT_TRUE(Button(name)->isEnabled()) << name;
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
    EXPECT_NEAR(tab.frequencyValue->text().toDouble(), 8.8, 0.01);
    EXPECT_EQ(tab.frequencyValue->text().section('.', 1).size(), 4);
    EXPECT_NEAR(tab.pstLmValue->text().toDouble(), 0.71, 0.02);
    EXPECT_EQ(frame->verdictPanel->findChild<QLabel*>("ecodesign2019.pstLM")->text(), "PstLM pass");
    EXPECT_GT(tab.svmValue->text().toDouble(), 0.0);
    EXPECT_TRUE(prompter.messages.isEmpty());
    ASSERT_TRUE(frame->tank().analyser());
    EXPECT_EQ(frame->tank().analyser()->sampleCount(), 737280u);
    EXPECT_EQ(frame->charts().RawPoints(), 737280);
    // Drawn as the extremes of each pixel column; a zoom shows every sample of its view.
    EXPECT_LE(frame->charts().WavePointsDrawn(), 2 * WaveEnvelope::kColumns);
    frame->charts().timeWaveChart()->xAxis->setRange(10.0, 10.25);
    EXPECT_EQ(frame->charts().WavePointsDrawn(), 1025);
    EXPECT_GT(frame->charts().SpectrumLines(), 0);
    // The labels describe the measurement on show, the run's, not the Option tab's settings.
    EXPECT_EQ(frame->sampleRateLabel->text(), "Sample Rate : 4096 Hz");
    EXPECT_EQ(frame->frequencyResolutionLabel->text(), "Frequency Resolution : 0.00556 Hz");
    ASSERT_TRUE(frame->shownPstLM());
    EXPECT_NEAR(*frame->shownPstLM(), tab.pstLmValue->text().toDouble(), 5e-5);
    EXPECT_EQ(frame->tank().modelName(), "TX4-AX");
    EXPECT_TRUE(frame->tank().measured());
}

// Cancelled 10 s into the 180-second capture: the meter has no command that stops it, so the host
// reads nothing more and holds the meter until it reports ready, three minutes of the meter's time
// later; the banner and the status say so, and the commands that use the meter stay disabled
// until then. The results and the measurement shown before stay.
TEST_F(PstLmTabTest, ACancelledRunHoldsTheMeterUntilItIsReadyAgain) {
    SimulatedMeterConfig lamp = PstLamp();
    lamp.timeScale = 1.0;  // the meter takes its real time: 180 s for the capture
    Attach(lamp);
    PstLmTab& tab = frame->pstLmTab();
    FlickerAnalyser* before = frame->tank().analyser();
    const auto reads = [&] {
        const auto codes = lastMeter->ReceivedCodes();
        return std::count(codes.begin(), codes.end(), std::uint16_t{0x6001});
    };
    clock.StopAt(std::chrono::seconds(10));
    Button("pstCaptureButton")->click();
    ASSERT_TRUE(Eventually([&] { return clock.Stopped(); }));
    const auto readsBefore = reads();
    EXPECT_TRUE(frame->actions().cancelPstLm->isEnabled());
    frame->actions().cancelPstLm->trigger();
    clock.Go();
    EXPECT_TRUE(tab.cancelling());
    EXPECT_FALSE(frame->actions().cancelPstLm->isEnabled());
    EXPECT_EQ(frame->banner->text(), "PstLM cancelled. SIM00001 (TX4-AX) has no command to stop its capture: Quavix "
                                     "waits until it is ready again (at most 3:00) before it uses it.");
    EXPECT_EQ(tab.StatusText(), "PstLM cancelled: waiting for SIM00001 (TX4-AX) to be ready");
    // Until the meter is ready, nothing else may use it.
    for (QAction* action : {frame->actions().startStop, frame->actions().readIlluminance,
                            frame->actions().darkCalibration, frame->actions().pstLmCapture})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    Button("illuminanceButton")->click();
    EXPECT_TRUE(prompter.messages.isEmpty());

    ASSERT_TRUE(Eventually([&] { return tab.workerDone(); }));
    tab.CompletionCheck();
    EXPECT_GE(clock.Now(), std::chrono::seconds(180));  // the host waited for the meter's own end
    EXPECT_EQ(reads(), readsBefore);                    // and read none of the capture
    EXPECT_FALSE(tab.running());
    EXPECT_EQ(frame->banner->text(), "PstLM cancelled. SIM00001 (TX4-AX) is ready again.");
    EXPECT_EQ(tab.elapsedLabel->text(), "Cancelled");
    for (const char* name : kMeterButtons) EXPECT_TRUE(Button(name)->isEnabled()) << name;
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
    EXPECT_EQ(tab.pstLmValue->text(), "0.0000");
    EXPECT_EQ(frame->tank().analyser(), before);
    EXPECT_TRUE(prompter.messages.isEmpty());
    Button("illuminanceButton")->click();  // the meter is free again, and answers
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
}

// A meter that never reports ready after the cancel: the wait ends after the capture's length and
// a margin, and the banner tells the user what to do.
TEST_F(PstLmTabTest, AMeterThatStaysBusyAfterACancelIsReported) {
    Attach(PstLamp());
    PstLmTab& tab = frame->pstLmTab();
    lastMeter->SetFaults({.staysBusy = true});
    Button("pstCaptureButton")->click();
    ASSERT_TRUE(Eventually([&] { return frame->device()->busy > 0; }));
    frame->actions().cancelPstLm->trigger();
    ASSERT_TRUE(Eventually([&] { return tab.workerDone(); }));
    tab.CompletionCheck();
    EXPECT_EQ(frame->banner->text(), "PstLM cancelled. SIM00001 (TX4-AX) did not report ready again: unplug it and plug "
                                     "it in before using it.");
    EXPECT_FALSE(tab.running());
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// Without a meter nothing is touched: the measurement shown before stays.
TEST_F(PstLmTabTest, CaptureWithoutAMeterKeepsTheMeasurement) {
    FlickerAnalyser* before = frame->tank().analyser();
    ASSERT_TRUE(before);
    Button("pstCaptureButton")->click();
    EXPECT_EQ(prompter.messages, QStringList{"No meter is connected."});
    EXPECT_EQ(prompter.kinds, QList{Prompter::Kind::Refusal});
    EXPECT_EQ(frame->tank().analyser(), before);
    EXPECT_FALSE(frame->pstLmTab().running());
}

// The meter is pulled out during the capture: the run is reported as failed and neither its
// results nor its samples are shown.
TEST_F(PstLmTabTest, AMeterPulledOutFailsTheRunAndKeepsThePreviousResults) {
    Attach(PstLamp());
    FlickerAnalyser* before = frame->tank().analyser();
    PstLmTab& tab = frame->pstLmTab();
    lastMeter->SetFaults({.unplugAfterTransfers = 40});  // after the gain is chosen, within the capture
    Button("pstCaptureButton")->click();
    ASSERT_TRUE(Eventually([&] { return tab.workerDone(); }));
    tab.CompletionCheck();
    EXPECT_EQ(prompter.messages, QStringList{"PstLM measurement failed: the capture from SIM00001 (TX4-AX) failed. "
                                             "The previous results are kept."});
    for (QLabel* value : {tab.frequencyValue, tab.svmValue, tab.pstLmValue}) EXPECT_EQ(value->text(), "0.0000");
    EXPECT_NE(tab.elapsedLabel->text(), "Finish");
    EXPECT_EQ(frame->tank().analyser(), before);
    EXPECT_EQ(frame->charts().RawPoints(), 0);
    EXPECT_TRUE(Button("pstCaptureButton")->isEnabled());
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
}

// The window goes while the worker waits on a meter that never finishes: the capture is
// cancelled and the workspace ends.
TEST_F(PstLmTabTest, ClosingDuringARunCancelsItsCapture) {
    const auto meter = Attach(PstLamp());
    lastMeter->SetFaults({.staysBusy = true});
    Button("pstCaptureButton")->click();
    ASSERT_TRUE(frame->pstLmTab().running());
    ASSERT_TRUE(Eventually([&] { return meter->busy > 0; }));
    frame.reset();
    EXPECT_EQ(meter->busy, 0);  // the capture has let go of the meter
}

}  // namespace
}  // namespace quavix
