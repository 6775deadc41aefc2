// The workspace frame with its real widgets, a simulated meter in simulated time, and a capture
// pacer the test fires by hand.
#include "workspace/flicker_workspace.h"

#include "meter_workspace.h"
#include "ui/notice_banner.h"
#include "workspace/option_tab.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quavix {
namespace {

using testing::Eventually;

using WorkspaceTest = testing::MeterWorkspaceTest;

TEST_F(WorkspaceTest, FreshFrameShowsTheDefaultSettings) {
    EXPECT_EQ(frame->sampleRateLabel->text(), "Sample Rate : 32768 Hz");
    EXPECT_EQ(frame->timeResolutionLabel->text(), "Time Resolution : 0.00003 sec");
    EXPECT_EQ(frame->frequencyResolutionLabel->text(), "Frequency Resolution : 2 Hz");
    EXPECT_EQ(frame->lowFrequencyEdit->text(), "1");
    EXPECT_EQ(frame->highFrequencyEdit->text(), "16384");
    EXPECT_FALSE(frame->optionTab->gainCombo->isEnabled());
    EXPECT_FALSE(frame->optionTab->sampleCountCombo->isEnabled());
    EXPECT_FALSE(frame->optionTab->cutoffEdit->isEnabled());
    EXPECT_EQ(frame->captureInterval(), 1000);
    EXPECT_EQ(frame->figureRows().Name(0), "contrast");
    EXPECT_EQ(frame->figureRows().Value(6), "0.0000");
    EXPECT_EQ(frame->startStopButton->text(), "Start");
    ASSERT_TRUE(frame->tank().analyser());
    EXPECT_EQ(frame->tank().analyser()->sampleCount(), 16384u);
}

TEST_F(WorkspaceTest, CaptureTimerCoversTheCaptureTime) {
    struct Case {
        const char* count;
        const char* rate;
        int interval;
    };
    for (const Case c : {Case{"65536", "1024", 67000}, Case{"16384", "32768", 1000}, Case{"1024", "1024", 3000}}) {
        frame->optionTab->sampleCountCombo->setCurrentText(c.count);
        frame->optionTab->sampleRateCombo->setCurrentText(c.rate);
        ASSERT_TRUE(frame->ApplySettings());
        EXPECT_EQ(frame->captureInterval(), c.interval) << c.count << " at " << c.rate;
    }
}

TEST_F(WorkspaceTest, EnablingRulesFollowTheirSwitches) {
    frame->optionTab->advancedSettingCheck->click();
    frame->optionTab->autoGainCheck->click();
    frame->optionTab->filterCheck->click();
    EXPECT_TRUE(frame->optionTab->sampleCountCombo->isEnabled());
    EXPECT_TRUE(frame->optionTab->gainCombo->isEnabled());
    EXPECT_TRUE(frame->optionTab->cutoffEdit->isEnabled());
    frame->optionTab->sampleCountCombo->setCurrentText("4096");
    frame->optionTab->advancedSettingCheck->click();  // read-only again, the choice stays
    EXPECT_FALSE(frame->optionTab->sampleCountCombo->isEnabled());
    EXPECT_EQ(frame->optionTab->sampleCountCombo->currentText(), "4096");
}

TEST_F(WorkspaceTest, StartWithoutAMeterDoesNothing) {
    frame->StartStopClicked();
    EXPECT_FALSE(frame->capturing());
    EXPECT_EQ(frame->startStopButton->text(), "Start");
}

TEST_F(WorkspaceTest, StartDrawsABlockAndFillsTheFiguresAndTheFrequencyList) {
    const auto meter = Attach(Lamp());
    EXPECT_EQ(frame->illuminanceName->text(), "Lux");  // TX4-AX
    EXPECT_TRUE(prompter.questions.isEmpty());
    frame->StartStopClicked();
    EXPECT_EQ(frame->startStopButton->text(), "Stop");
    CaptureOne();

    EXPECT_EQ(frame->charts().RawPoints(), 16384);
    EXPECT_EQ(frame->charts().FilteredPoints(), 0);
    EXPECT_EQ(frame->charts().SpectrumLines(), 8191);  // 2…16382 Hz; the 0 Hz bin lies below the range
    EXPECT_EQ(frame->charts().JeitaBars(), 30);
    EXPECT_EQ(frame->frequencyList->item(0, 0)->text(), "0");
    EXPECT_EQ(frame->frequencyList->item(0, 2)->text(), "100.00");
    EXPECT_EQ(frame->frequencyList->item(1, 0)->text(), "100");
    EXPECT_EQ(frame->frequencyList->item(1, 1)->text(), "0.3000");
    EXPECT_EQ(frame->frequencyList->item(1, 2)->text(), "25.00");
    const QString contrast = frame->figureRows().Value(0);  // 0.6 V over 1.2 V, to the code steps
    ASSERT_TRUE(contrast.endsWith("%"));
    EXPECT_NEAR(contrast.chopped(1).toDouble(), 50.0, 0.05);
    EXPECT_EQ(frame->gainLabel->text(), "Gain : 1");
    EXPECT_EQ(frame->tank().modelName(), "TX4-AX");
    EXPECT_NEAR(frame->tank().analyser()->percentFlicker, 0.25, 1e-3);
    EXPECT_NE(frame->captureEngine().queues().GetFree(), nullptr);  // the block went back
}

// The lamp flickers 25 % at 100 Hz: above the IEEE 1789 low-risk 8 %, below the JA8 30 %.
TEST_F(WorkspaceTest, EachCaptureStepUpdatesTheVerdictPanel) {
    auto mark = [this](const char* name) { return frame->findChild<QLabel*>(name)->text(); };
    Attach(Lamp());
    frame->StartStopClicked();
    EXPECT_EQ(mark("ieee1789"), "\u2014");
    CaptureOne();
    EXPECT_EQ(mark("ieee1789"), "above low risk");
    EXPECT_EQ(mark("ja8"), "pass");
    EXPECT_EQ(mark("ecodesign2019.pstLM"), "PstLM not measured");

    lastMeter->SetLight({.dcVolts = 1.2, .sines = {{100.0, 0.024}}});  // 2 %
    CaptureOne();
    EXPECT_EQ(mark("ieee1789"), "no observable effect");
    EXPECT_TRUE(frame->findChild<QLabel*>("verdictWarnings")->isHidden());
}

TEST_F(WorkspaceTest, WithTheFilterOnOnlyTheFilteredWaveIsDrawn) {
    Attach(Lamp());
    frame->optionTab->filterCheck->click();
    frame->StartStopClicked();
    CaptureOne();
    EXPECT_EQ(frame->charts().RawPoints(), 0);
    EXPECT_EQ(frame->charts().FilteredPoints(), 16384);
}

TEST_F(WorkspaceTest, NewSettingsApplyAtTheNextStepAfterSet) {
    Attach(Lamp());
    frame->StartStopClicked();
    CaptureOne();
    frame->optionTab->advancedSettingCheck->click();
    frame->optionTab->sampleCountCombo->setCurrentText("4096");
    frame->optionTab->applySettingsButton->click();
    frame->CaptureStep();  // restarts the series with the new settings
    EXPECT_TRUE(frame->capturing());
    EXPECT_EQ(frame->tank().analyser()->sampleCount(), 4096u);
    CaptureOne();
    EXPECT_EQ(frame->charts().RawPoints(), 4096);
    EXPECT_EQ(frame->frequencyResolutionLabel->text(), "Frequency Resolution : 8 Hz");
}

// The capture after the meter was pulled out fails: the series ends and the button says Start
// again, the banner (no modal box: the timers go on) names the meter, and the charts keep its
// last capture, marked as such. Whether the monitor has closed the meter by then decides the
// words; the window's own finding that the meter has left the list always says disconnected.
TEST_F(WorkspaceTest, AMeterPulledOutEndsTheSeriesAndTheBannerSaysSo) {
    struct Case {
        bool monitorSawIt;
        const char* banner;
    };
    for (const Case c : {Case{false, "Meter SIM00001 stopped answering: the capture has stopped."},
                         Case{true, "Meter SIM00001 was disconnected."}}) {
        SCOPED_TRACE(c.banner);
        SimulatedMeterConfig meter = Lamp();
        meter.bridgeSerial = c.monitorSawIt ? "QVX-LOST-2" : "QVX-LOST-1";
        Attach(meter);
        StartCapture();
        CaptureOne();
        EXPECT_TRUE(frame->charts().caption().isEmpty());
        bridge.Detach(meter.bridgeSerial);
        ASSERT_TRUE(timer->Fire());
        ASSERT_TRUE(Eventually([&] { return frame->captureEngine().failed(); }));
        if (c.monitorSawIt) list.MonitorPoll();
        frame->CaptureStep();
        EXPECT_FALSE(frame->capturing());
        EXPECT_FALSE(frame->captureEngine().running());
        EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
        EXPECT_EQ(frame->startStopButton->text(), "Start");
        EXPECT_EQ(frame->actions().startStop->text(), "&Start");
        EXPECT_TRUE(prompter.messages.isEmpty());
        EXPECT_EQ(frame->banner->text(), c.banner);
        EXPECT_EQ(frame->charts().caption(), "Last measurement of SIM00001");
        EXPECT_EQ(frame->charts().RawPoints(), 16384);  // the last good capture stays on show
        EXPECT_TRUE(frame->shown().lost);
        frame->MeterLost(true);  // what the window does once the meter has left the list
        EXPECT_EQ(frame->banner->text(), "Meter SIM00001 was disconnected.");
        frame->AttachDevice(nullptr, -1);
        frame->StartStopClicked();  // nothing to start
        EXPECT_FALSE(frame->capturing());
    }
}

TEST_F(WorkspaceTest, OverExposureIsAboveFourAndAHalfVolts) {
    auto a = CreateAnalyser(1024, 1024, 100, 1000);
    a->volts()[1023] = 4.5f;
    a->volts()[1024] = 9.0f;  // beyond the analysed samples
    EXPECT_FALSE(FlickerWorkspace::IsOverExposed(*a));
    a->volts()[10] = 4.5001f;
    EXPECT_TRUE(FlickerWorkspace::IsOverExposed(*a));

    SimulatedMeterConfig bright = Lamp();
    bright.light.dcVolts = 4.7;  // saturates every range but the least sensitive
    bright.light.sines.clear();
    Attach(bright);
    frame->optionTab->autoGainCheck->click();  // manual gain 1 (range 0): over-exposed
    frame->StartStopClicked();
    CaptureOne();
    EXPECT_EQ(frame->gainLabel->text(), "Gain : 1(over exposure)");
    EXPECT_EQ(frame->charts().RawWaveColour(), "#ff0000");
}

TEST_F(WorkspaceTest, MetersWithoutShutterAreOfferedADarkCalibration) {
    prompter.yesNo = {true};
    prompter.onMessage = [this](const QString& text) {
        if (text == "Please put cover on device") lastMeter->SetLight({.dcVolts = 0.0});  // the user covers the sensor
    };
    const auto meter = Attach(Lamp(0xA3));  // TX4-A
    EXPECT_EQ(frame->illuminanceName->text(), "Lux");
    EXPECT_EQ(prompter.questions, QStringList{"Dark Calibration: Start the dark calibration?"});
    EXPECT_EQ(prompter.messages, (QStringList{"Please put cover on device", "Please take the cover off the device",
                                              "Dark calibration finished!"}));
    EXPECT_NEAR(meter->sampler.darkOffsets[0], 0.010, 1e-4);  // the dark level of the most sensitive range
    EXPECT_NEAR(meter->sampler.darkOffsets[3], 0.020, 1e-4);
    prompter.onMessage = nullptr;

    SimulatedMeterConfig second = Lamp(0xA3);
    second.bridgeSerial = "QVXSIM0002";
    prompter.messages.clear();
    const auto other = Attach(second);  // answered No: nothing measured
    EXPECT_EQ(other->sampler.darkOffsets[0], 0.0f);
    EXPECT_TRUE(prompter.messages.isEmpty());

    SimulatedMeterConfig gp2b = Lamp(0xB4);
    gp2b.bridgeSerial = "QVXSIM0003";
    prompter.questions.clear();
    Attach(gp2b);  // a shutter of its own: "Lv", no question
    EXPECT_EQ(frame->illuminanceName->text(), "Lv");
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(WorkspaceTest, FigureNamesFromTheConfigurationFileAndNoneRowsPack) {
    std::ofstream(config / "qxcon.ini", std::ios::binary)
        << "[FLK_INFO]\r\nCOLUMN1=SVM\r\nCOLUMN2=None\r\nCOLUMN3=Frequnecy\r\nCOLUMN4=Frequency\r\nCOLUMN5=None\r\n";
    frame->LoadFigureNames();
    frame->LayoutFigureRows(nullptr);
    int shown = 0;
    for (int row = 0; row < 7; ++row) shown += frame->figureRows().Shown(row) ? 1 : 0;
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(frame->figureRows().Name(0), "SVM");
    EXPECT_EQ(frame->figureRows().Name(5), "Jeita dB");  // a missing key keeps its default
    EXPECT_EQ(frame->findChild<QGroupBox*>("figureGroup")->height(), 350);

    auto a = CreateAnalyser(1024, 1024, 100, 1000);
    a->fundamentalHz = 50.0f;
    frame->LayoutFigureRows(a.get());
    EXPECT_EQ(frame->figureRows().Value(2), "50 Hz");
    EXPECT_EQ(frame->figureRows().Value(3), "");  // "Frequency" is no figure name
}

TEST_F(WorkspaceTest, AnUnreadableConfigurationFileIsReportedAndTheRowsKeepTheirNames) {
    std::filesystem::create_directory(config / "qxcon.ini");  // there, but no file to read
    frame->LoadFigureNames();
    EXPECT_EQ(prompter.messages, QStringList{"read file error(ini)."});
    EXPECT_EQ(frame->figureRows().Name(0), "contrast");
}

TEST_F(WorkspaceTest, AxisSettingsCheckTheirValues) {
    struct Case {
        const char* min;
        const char* max;
        const char* message;  // empty: accepted
    };
    // The edits start empty, with what they want as placeholders: there is no text to mistake
    // for a value.
    for (QLineEdit* edit : {frame->optionTab->minXEdit, frame->optionTab->maxXEdit, frame->optionTab->minYEdit,
                            frame->optionTab->maxYEdit, frame->optionTab->markEdit})
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_EQ(frame->optionTab->minXEdit->placeholderText(), "Min (s)");
    EXPECT_EQ(frame->optionTab->maxYEdit->placeholderText(), "Max (V)");
    frame->optionTab->adjustXCheck->click();
    for (const Case c : {Case{"5", "10", ""}, Case{"10", "5", "The time axis minimum is above its maximum."},
                         Case{"2.5", "2.5", ""}, Case{"1", "", "Enter the time axis maximum."},
                         Case{"", "3", "Enter the time axis minimum."},
                         Case{"1", "Max", "Time axis maximum (s): 'Max' is not a number."}}) {
        prompter.messages.clear();
        frame->optionTab->minXEdit->setText(c.min);
        frame->optionTab->maxXEdit->setText(c.max);
        frame->ApplyXAxisClicked();
        EXPECT_EQ(prompter.messages, *c.message ? QStringList{c.message} : QStringList{}) << c.min << "~" << c.max;
    }
    frame->optionTab->adjustYCheck->click();
    prompter.messages.clear();
    frame->optionTab->minYEdit->setText("0,5");
    frame->optionTab->maxYEdit->setText("1");
    frame->ApplyYAxisClicked();
    EXPECT_EQ(prompter.messages, QStringList{"Level axis minimum (V): '0,5' is not a number."});
    EXPECT_EQ(prompter.kinds.last(), Prompter::Kind::Refusal);  // the warning icon
}

// Equal ends are accepted and show that value; unticking gives the wave its whole range back at
// once, not at the next block.
TEST_F(WorkspaceTest, AxisRangesTakeEffectAtOnceAndEqualEndsShowThatValue) {
    Attach(Lamp());
    frame->StartStopClicked();
    CaptureOne();
    QCPAxis* time = frame->charts().timeWaveChart()->xAxis;
    QCPAxis* level = frame->charts().timeWaveChart()->yAxis;
    const QCPRange wholeTime = time->range();
    const QCPRange wholeLevel = level->range();
    EXPECT_NEAR(wholeTime.upper, 16383.0 / 32768.0, 1e-6);

    frame->optionTab->adjustXCheck->click();
    frame->optionTab->adjustYCheck->click();
    for (QLineEdit* edit : {frame->optionTab->minXEdit, frame->optionTab->maxXEdit, frame->optionTab->minYEdit,
                            frame->optionTab->maxYEdit})
        edit->setText("0.25");
    frame->ApplyXAxisClicked();
    frame->ApplyYAxisClicked();
    EXPECT_TRUE(prompter.messages.isEmpty());
    for (QCPAxis* axis : {time, level}) {
        EXPECT_DOUBLE_EQ(axis->range().center(), 0.25);
        EXPECT_GT(axis->range().size(), 0.0);
        EXPECT_LT(axis->range().size(), 0.01);
    }

    frame->optionTab->adjustXCheck->click();
    frame->optionTab->adjustYCheck->click();
    EXPECT_DOUBLE_EQ(time->range().lower, wholeTime.lower);
    EXPECT_DOUBLE_EQ(time->range().upper, wholeTime.upper);
    EXPECT_DOUBLE_EQ(level->range().lower, wholeLevel.lower);
    EXPECT_DOUBLE_EQ(level->range().upper, wholeLevel.upper);
}

// Tick labels in "#,##0" with trimmed decimals, never running into each other; the JEITA axis in
// steps of 10 dB.
TEST_F(WorkspaceTest, ChartAxesCarryReadableLabelsAndTheJeitaAxisStepsByTenDecibels) {
    frame->show();
    Attach(Lamp());
    frame->StartStopClicked();
    CaptureOne();
    // The ticks follow the size that the replot before laid out.
    const auto replotShown = [](QCustomPlot* chart) {
        QApplication::processEvents();
        chart->replot();
        chart->replot();
    };
    replotShown(frame->charts().spectrumChart());
    QCPAxis* frequency = frame->charts().spectrumChart()->xAxis;
    const QVector<double> ticks = frequency->tickVector();
    const QVector<QString> labels = frequency->tickVectorLabels();
    ASSERT_GE(ticks.size(), 2);
    EXPECT_TRUE(labels.contains("10,000")) << labels.join(" ").toStdString();
    const QFontMetrics metrics(frequency->tickLabelFont());
    for (int i = 0; i + 1 < ticks.size(); ++i) {
        const double gap = frequency->coordToPixel(ticks[i + 1]) - frequency->coordToPixel(ticks[i]);
        const double room = (metrics.horizontalAdvance(labels[i]) + metrics.horizontalAdvance(labels[i + 1])) / 2.0;
        EXPECT_GT(gap, room) << labels[i].toStdString() << " / " << labels[i + 1].toStdString();
    }
    frame->spectrumModeSwitch->click();  // the JEITA view
    replotShown(frame->charts().jeitaChart());
    const QVector<double> levels = frame->charts().jeitaChart()->yAxis->tickVector();
    ASSERT_GE(levels.size(), 2);
    for (int i = 0; i + 1 < levels.size(); ++i) EXPECT_DOUBLE_EQ(levels[i + 1] - levels[i], 10.0);
}

// A cut-off that is no whole number: told once on Start; on attach, told once and no dark
// calibration is offered on settings that cannot be used.
TEST_F(WorkspaceTest, ABadCutOffIsReportedOnceAndStopsTheAttachBeforeTheDarkCalibration) {
    Attach(Lamp());
    frame->optionTab->cutoffEdit->setText("1k");
    frame->StartStopClicked();
    EXPECT_EQ(prompter.messages, QStringList{"Filter cut-off frequency (Hz): '1k' is not a whole number."});
    EXPECT_FALSE(frame->capturing());

    prompter.messages.clear();
    prompter.yesNo = {true};
    SimulatedMeterConfig shutterless = Lamp(0xA3);
    shutterless.bridgeSerial = "QVXSIM0002";
    Attach(shutterless);
    EXPECT_EQ(prompter.messages, QStringList{"Filter cut-off frequency (Hz): '1k' is not a whole number."});
    EXPECT_TRUE(prompter.questions.isEmpty());
}

// With the filter on, a cut-off must lie above 0 and below half the sampling frequency (16384 Hz
// at the default 32768 Hz): anything else would flatten or invert the wave. It is refused, naming
// the field and the range, and nothing is captured; with the filter off the cut-off is not used.
TEST_F(WorkspaceTest, ACutOffNoLowPassCanHaveIsRefused) {
    Attach(Lamp());
    frame->optionTab->filterCheck->click();
    for (const char* cutoff : {"0", "-1000", "16384", "99999"}) {
        frame->optionTab->cutoffEdit->setText(cutoff);
        prompter.messages.clear();
        frame->StartStopClicked();
        EXPECT_FALSE(frame->capturing()) << cutoff;
        EXPECT_EQ(prompter.messages,
                  QStringList{QString("Filter cut-off frequency (Hz): %1 Hz is outside the range a low-pass can have at "
                                      "32768 Hz sampling: from 1 to 16383 Hz.")
                                  .arg(cutoff)});
    }
    frame->optionTab->cutoffEdit->setText("16383");
    frame->StartStopClicked();
    EXPECT_TRUE(frame->capturing());
    frame->StartStopClicked();
    frame->optionTab->filterCheck->click();
    frame->optionTab->cutoffEdit->setText("0");
    prompter.messages.clear();
    frame->StartStopClicked();
    EXPECT_TRUE(frame->capturing());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(WorkspaceTest, MarkLineSpansOneCaptureAndGoesWithTheYAxisSetting) {
    frame->optionTab->adjustYCheck->click();
    frame->ShowMarkClicked();
    EXPECT_EQ(prompter.messages, QStringList{"Enter the level of the mark."});
    frame->optionTab->markEdit->setText("2.5");
    frame->ShowMarkClicked();
    EXPECT_EQ(frame->charts().MarkPoints(), 2);
    frame->optionTab->adjustYCheck->click();  // unticked: the mark line goes
    EXPECT_EQ(frame->charts().MarkPoints(), 0);
    EXPECT_TRUE(frame->optionTab->markEdit->isHidden());
}

TEST_F(WorkspaceTest, SpectrumRangeShowsTheBinsWithinIt) {
    Attach(Lamp());
    frame->StartStopClicked();
    CaptureOne();
    frame->lowFrequencyEdit->setText("50");
    frame->highFrequencyEdit->setText("60");
    frame->FrequencyRangeClicked();
    EXPECT_EQ(frame->charts().SpectrumLines(), 6);
    frame->lowFrequencyEdit->setText("70");
    frame->FrequencyRangeClicked();
    EXPECT_EQ(frame->charts().SpectrumLines(), 0);
    EXPECT_TRUE(prompter.messages.isEmpty());
    frame->highFrequencyEdit->setText("x");
    frame->FrequencyRangeClicked();
    EXPECT_EQ(prompter.messages, QStringList{"Highest frequency shown (Hz): 'x' is not a whole number."});
}

// Each button stands for its action: the action runs the command, and disabling it disables
// every button of the command (a PstLM run disables them all at once). The icon buttons say what
// they do.
TEST_F(WorkspaceTest, ButtonsAndActionsAreOneCommand) {
    Attach(Lamp());
    frame->actions().startStop->trigger();
    EXPECT_TRUE(frame->capturing());
    EXPECT_EQ(frame->startStopButton->text(), "Stop");
    frame->startStopButton->click();
    EXPECT_FALSE(frame->capturing());
    frame->actions().darkCalibration->setEnabled(false);
    EXPECT_FALSE(Button("darkCalibrationButton")->isEnabled());
    EXPECT_FALSE(Button("pstDarkCalibrationButton")->isEnabled());
    frame->actions().darkCalibration->setEnabled(true);
    EXPECT_TRUE(Button("pstDarkCalibrationButton")->isEnabled());
    for (const char* name : {"loadButton", "saveButton", "reportButton", "figureChoiceButton"})
        EXPECT_FALSE(Button(name)->toolTip().isEmpty()) << name;
    EXPECT_EQ(Button("saveButton")->toolTip(), "Save the measurement on show as a data file");
    QStringList header;
    for (int column = 0; column < 3; ++column) header << frame->frequencyList->horizontalHeaderItem(column)->text();
    EXPECT_EQ(header, (QStringList{"Frequency\n(Hz)", "Amplitude\n(V)", "Amplitude\n(%)"}));
}

TEST_F(WorkspaceTest, FftJeitaSwitch) {
    frame->spectrumModeSwitch->click();
    EXPECT_EQ(frame->spectrumModeSwitch->text(), "JEITA");
    EXPECT_TRUE(frame->spectrumPanel->isHidden());
    EXPECT_TRUE(frame->frequencyListCheck->isHidden());
    frame->spectrumModeSwitch->click();
    EXPECT_EQ(frame->spectrumModeSwitch->text(), "FFT");
    EXPECT_FALSE(frame->spectrumPanel->isHidden());
    frame->actions().showJeita->trigger();  // the View menu's entry does the same
    EXPECT_FALSE(frame->spectrumModeSwitch->isChecked());
    EXPECT_TRUE(frame->spectrumPanel->isHidden());
    frame->actions().showFrequencyList->trigger();
    EXPECT_FALSE(frame->frequencyListCheck->isChecked());
    frame->actions().showTimeWave->trigger();
    EXPECT_TRUE(frame->timeWavePanel->isHidden());
}

}  // namespace
}  // namespace quavix
