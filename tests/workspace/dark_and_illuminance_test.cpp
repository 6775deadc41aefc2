// The dark calibration buttons, the service words of the cut-off edit and the illuminance reading,
// with simulated meters in simulated time.
#include "workspace/option_tab.h"
#include "workspace/pstlm_tab.h"

#include "meter_workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace quavix {
namespace {

using DarkAndIlluminanceTest = testing::MeterWorkspaceTest;

// The simulated meter's dark level of its most and least sensitive range.
constexpr float kDarkRange0 = 0.010f;
constexpr float kDarkRange3 = 0.020f;

void Press(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

void Type(QLineEdit* edit, const QString& text) {
    for (const QChar c : text) Press(edit, Qt::Key_A, QString(c));  // the edit takes the text, not the key code
}

TEST_F(DarkAndIlluminanceTest, BothButtonsCalibrateWithAndWithoutAShutter) {
    for (const char* button : {"darkCalibrationButton", "pstDarkCalibrationButton"}) {
        for (const bool shutter : {true, false}) {
            SCOPED_TRACE(std::string(button) + (shutter ? " with a shutter" : " without a shutter"));
            SimulatedMeterConfig c = Lamp(shutter ? 0xAD : 0xA3);  // TX4-AX or TX4-A
            c.bridgeSerial = std::string("QVX-") + button + (shutter ? "-S" : "-N");
            prompter.yesNo = {false};  // the offer on attach of the meter without a shutter
            const auto meter = Attach(c);
            prompter.messages.clear();
            prompter.questions.clear();
            prompter.yesNo = {true};
            // Without a shutter, the user covers the sensor when asked; a shutter darkens it
            // although the lamp is on.
            prompter.onMessage = [this](const QString& text) {
                if (text == "Please put cover on device") lastMeter->SetLight({.dcVolts = 0.0});
            };
            Button(button)->click();
            prompter.onMessage = nullptr;
            EXPECT_EQ(prompter.questions, QStringList{"Dark Calibration: Start the dark calibration?"});
            const QStringList expected =
                shutter ? QStringList{"Dark calibration finished!"}
                        : QStringList{"Please put cover on device", "Please take the cover off the device",
                                      "Dark calibration finished!"};
            EXPECT_EQ(prompter.messages, expected);
            EXPECT_NEAR(meter->sampler.darkOffsets[0], kDarkRange0, 1e-4);
            EXPECT_NEAR(meter->sampler.darkOffsets[3], kDarkRange3, 1e-4);
            EXPECT_TRUE(lastMeter->shutterOpen());  // opened again after the measurement
            EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
        }
    }
}

// A meter that stops answering: the failure is named, the offsets measured before stay.
TEST_F(DarkAndIlluminanceTest, AFailedCalibrationIsReportedAndKeepsThePreviousOffsets) {
    struct Case {
        std::uint16_t model;
        const char* failure;
    };
    for (const Case c : {Case{0xAD, "Dark calibration failed: the dark offsets of SIM00001 (TX4-AX) could not be "
                                    "measured. The previous dark offsets are kept."},
                         Case{0xA3, "Dark calibration failed: the meter's own dark calibration did not finish on "
                                    "SIM00001 (TX4-A). The previous dark offsets are kept."}}) {
        SimulatedMeterConfig config = Lamp(c.model);
        config.bridgeSerial = "QVX-FAIL-" + std::to_string(c.model);
        config.light = {.dcVolts = 0.0};  // dark from the start: no cover needed
        prompter.yesNo = {false};
        const auto meter = Attach(config);
        prompter.yesNo = {true};
        Button("darkCalibrationButton")->click();
        const auto before = meter->sampler.darkOffsets;
        ASSERT_NEAR(before[0], kDarkRange0, 1e-4);
        lastMeter->SetFaults({.silent = true});
        prompter.messages.clear();
        prompter.yesNo = {true};
        Button("darkCalibrationButton")->click();
        EXPECT_EQ(prompter.messages.last(), c.failure);
        EXPECT_EQ(meter->sampler.darkOffsets, before);
        EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
    }
}

// The user does not cover the sensor: its light is no dark level. The calibration is refused, the
// user is asked to take off the cover all the same, and the offsets measured before stay.
TEST_F(DarkAndIlluminanceTest, LightOnAnUncoveredSensorIsRefusedAsDark) {
    SimulatedMeterConfig config = Lamp(0xA3);
    config.light = {.dcVolts = 0.0};
    prompter.yesNo = {true};
    const auto meter = Attach(config);
    const auto before = meter->sampler.darkOffsets;
    ASSERT_NEAR(before[0], kDarkRange0, 1e-4);
    lastMeter->SetLight({.dcVolts = 1.1});
    prompter.messages.clear();
    prompter.yesNo = {true};
    Button("darkCalibrationButton")->click();
    EXPECT_EQ(prompter.messages,
              (QStringList{"Please put cover on device", "Please take the cover off the device",
                           "Dark calibration refused: light reached the sensor of SIM00001 (TX4-A) (a dark offset above "
                           "0.25 V). Cover the sensor fully and try again. The previous dark offsets are kept."}));
    EXPECT_EQ(meter->sampler.darkOffsets, before);
    EXPECT_TRUE(meter->sampler.darkValid);
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
}

TEST_F(DarkAndIlluminanceTest, WithoutAMeterTheButtonSaysSoAndAnsweringNoChangesNothing) {
    Button("pstDarkCalibrationButton")->click();
    EXPECT_EQ(prompter.messages, QStringList{"No meter is connected."});
    const auto meter = Attach(Lamp());
    prompter.messages.clear();
    Button("darkCalibrationButton")->click();  // answered No
    EXPECT_EQ(prompter.questions, QStringList{"Dark Calibration: Start the dark calibration?"});
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(meter->sampler.darkOffsets[0], 0.0f);
}

// The word acts at the key pressed after its last letter, compared exactly.
TEST_F(DarkAndIlluminanceTest, ServiceWordsSwitchTheDarkSubtractionAtTheNextKey) {
    const auto meter = Attach(Lamp());
    frame->optionTab->filterCheck->click();  // the edit takes typing only with the filter on
    QLineEdit* edit = frame->optionTab->cutoffEdit;
    edit->clear();
    Type(edit, "ignore bias");
    EXPECT_TRUE(prompter.messages.isEmpty());  // the last letter is applied after the check
    EXPECT_TRUE(meter->sampler.subtractDark);
    struct Case {
        const char* text;
        const char* message;  // empty: nothing happens
        bool subtract;
    };
    for (const Case c : {Case{"ignore bias", "Dark subtraction is off: the samples keep their dark offsets.", false},
                         Case{"Use bias", "", false}, Case{"use bias ", "", false},
                         Case{"use bias", "Dark subtraction is on: the dark offsets are subtracted from the samples.",
                              true}}) {
        SCOPED_TRACE(c.text);
        prompter.messages.clear();
        if (edit->text() != c.text) edit->setText(c.text);
        Press(edit, Qt::Key_Return, "\r");
        EXPECT_EQ(prompter.messages, *c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(edit->text(), *c.message ? QString("1000") : QString(c.text));
        EXPECT_EQ(meter->sampler.subtractDark, c.subtract);
    }
}

// The check box on the Option tab switches what the service words switch, for the attached meter,
// and shows what they switched; refused while the capture uses the sampler, it shows the setting
// kept. Without a meter it is disabled.
TEST_F(DarkAndIlluminanceTest, TheCheckBoxSwitchesTheDarkSubtractionAsTheServiceWordsDo) {
    QCheckBox* box = frame->optionTab->subtractDarkCheck;
    EXPECT_FALSE(box->isEnabled());
    const auto meter = Attach(Lamp());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(meter->sampler.subtractDark);
    EXPECT_TRUE(prompter.messages.isEmpty());  // the box shows it: nothing to tell

    frame->optionTab->filterCheck->click();
    frame->optionTab->cutoffEdit->setText("use bias");
    Press(frame->optionTab->cutoffEdit, Qt::Key_Return, "\r");
    EXPECT_TRUE(meter->sampler.subtractDark);
    EXPECT_TRUE(box->isChecked());

    StartCapture();
    prompter.messages.clear();
    box->click();
    EXPECT_EQ(prompter.messages, QStringList{"Warning!! Flicker is running."});
    EXPECT_EQ(prompter.kinds.last(), Prompter::Kind::Refusal);
    EXPECT_TRUE(meter->sampler.subtractDark);
    EXPECT_TRUE(box->isChecked());
}

// The button beside the illuminance row says the row's unit and is seen whole: nothing of it lies
// outside its tab.
TEST_F(DarkAndIlluminanceTest, TheIlluminanceButtonMatchesItsRowAndIsNotClipped) {
    frame->show();
    frame->controlPages->setCurrentIndex(0);  // Basic, with the View tab
    for (const std::uint16_t model : {std::uint16_t{0xAD}, std::uint16_t{0xB4}}) {  // TX4-AX: Lux; GP-2B: Lv
        SimulatedMeterConfig meter = Lamp(model);
        meter.bridgeSerial = "QVX-UNIT-" + std::to_string(model);
        Attach(meter);
        QApplication::processEvents();
        EXPECT_EQ(frame->illuminanceButton->text(), frame->illuminanceName->text());
        EXPECT_EQ(frame->illuminanceButton->visibleRegion().boundingRect(), frame->illuminanceButton->rect());
        EXPECT_FALSE(frame->illuminanceButton->toolTip().isEmpty());
    }
}

// A single line at 555 nm, where the eye's sensitivity is 1: the illuminance is 0.683 lx per
// mW/(m²·nm) of it.
TEST_F(DarkAndIlluminanceTest, IlluminanceIsShownWithItsDecimalsChosenBeforeRounding) {
    struct Case {
        double lux;
        const char* shown;
    };
    int n = 0;
    for (const Case c : {Case{9.9994, "9.999"}, Case{9.9996, "10.000"}, Case{150.0, "150.0"}, Case{2500.4, "2500"}}) {
        SimulatedMeterConfig config = Lamp();
        config.bridgeSerial = "QVX-LUX-" + std::to_string(++n);
        config.spectrum.assign(401, 0.0f);
        config.spectrum[555 - 380] = static_cast<float>(c.lux / 0.683);
        Attach(config);
        Button("illuminanceButton")->click();
        EXPECT_EQ(frame->illuminanceValue->text(), c.shown) << c.lux;
    }
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(frame->illuminanceName->text(), "Lux");  // a TX4-AX

    lastMeter->SetFaults({.silent = true});
    Button("illuminanceButton")->click();
    EXPECT_EQ(prompter.messages, QStringList{"Illuminance reading failed: the spectral measurement of SIM00001 (TX4-AX) "
                                             "failed."});
    EXPECT_EQ(frame->illuminanceValue->text(), "2500");
}

// While continuous capture runs, nothing else may use the meter: each is refused with the same
// message, and nothing is asked or measured.
TEST_F(DarkAndIlluminanceTest, EverythingElseIsRefusedWhileCaptureRuns) {
    const auto meter = Attach(Lamp());
    frame->optionTab->filterCheck->click();
    StartCapture();
    for (QPushButton* button : {Button("darkCalibrationButton"),
                                Button("pstDarkCalibrationButton"), Button("illuminanceButton"),
                                Button("colourMeasureButton"), frame->pstCaptureButton}) {
        prompter.messages.clear();
        button->click();
        EXPECT_EQ(prompter.messages, QStringList{"Warning!! Flicker is running."}) << button->objectName().toStdString();
    }
    prompter.messages.clear();
    frame->optionTab->cutoffEdit->setText("ignore bias");
    Press(frame->optionTab->cutoffEdit, Qt::Key_Return, "\r");
    EXPECT_EQ(prompter.messages, QStringList{"Warning!! Flicker is running."});
    EXPECT_TRUE(meter->sampler.subtractDark);
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(frame->illuminanceValue->text(), "0.0");
    EXPECT_FALSE(frame->pstLmTab().running());
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::CaptureSeries);
}

}  // namespace
}  // namespace quavix
