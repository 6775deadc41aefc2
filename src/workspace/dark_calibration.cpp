/// @brief The dark calibration of the attached meter and the service words that switch dark subtraction.
#include "workspace/dark_calibration.h"

#include "device/device_list.h"
#include "ui/prompter.h"
#include "workspace/flicker_workspace.h"
#include "workspace/meter_messages.h"
#include "workspace/option_tab.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>

namespace quavix {

// The check box is connected through clicked, which only user clicks emit. ShowSubtraction's
// setChecked therefore never loops back into SwitchSubtraction. The final ShowSubtraction makes
// the box match the attached meter, or the absence of one, from the start.
DarkCalibration::DarkCalibration(FlickerWorkspace& workspace, DeviceList& devices, Prompter& prompter)
    : workspace_(workspace), devices_(devices), prompter_(prompter) {
    connect(workspace.actions().darkCalibration, &QAction::triggered, this, [this] { ButtonClicked(); });
    workspace.optionTab->cutoffEdit->installEventFilter(this);
    connect(workspace.optionTab->subtractDarkCheck, &QCheckBox::clicked, this,
            [this](bool subtract) { SwitchSubtraction(subtract); });
    ShowSubtraction();
}

// A meter with a shutter is skipped. The attachment is checked again after the modal question,
// since the meter can be unplugged while it is open. ApplySettings gives an empty result when the
// settings are wrong, and then nothing is measured.
void DarkCalibration::Offer() {
    const std::shared_ptr<DeviceRecord> meter = workspace_.device();
    if (meter->hasShutter) return;  // such a meter darkens itself when it needs to
    if (!prompter_.AskYesNo("Dark Calibration", "Start the dark calibration?") || !workspace_.StillAttached(meter))
        return;
    if (const auto block = workspace_.ApplySettings()) Calibrate(meter, *block);
}

// The settings are applied before the question, so a wrong setting is reported without asking the
// user to start. A running capture series is refused here. Any other holder of the meter is
// refused inside Calibrate.
void DarkCalibration::ButtonClicked() {
    const std::shared_ptr<DeviceRecord> meter = workspace_.device();
    if (!meter) return prompter_.ShowRefusal("No meter is connected.");
    if (workspace_.capturing()) return prompter_.ShowRefusal(MeterBusyMessage(MeterUse::Owner::CaptureSeries));
    // The offsets are read through an analyser made for the current settings.
    const auto block = workspace_.ApplySettings();
    if (!block) return;  // the user has been told what is wrong
    if (!prompter_.AskYesNo("Dark Calibration", "Start the dark calibration?") || !workspace_.StillAttached(meter))
        return;
    Calibrate(meter, *block);
}

// The meter is held as DarkCalibration for the whole measurement and released on every path before
// the closing messages. The steps run in order and the first failure sets the text. A meter
// without a shutter first runs its own dark calibration through DarkCalibrate. Then the offsets
// are measured through `block`. A kNotDark outcome means an offset above kMaxDarkVolts, and the
// advice it adds depends on whether the meter has a shutter.
void DarkCalibration::Calibrate(const std::shared_ptr<DeviceRecord>& meter, FlickerAnalyser& block) {
    MeterUse& use = workspace_.meterUse();
    if (!use.TryAcquire(MeterUse::Owner::DarkCalibration)) return prompter_.ShowRefusal(MeterBusyMessage(use.owner()));
    QString failure;
    if (!meter->hasShutter) {
        prompter_.ShowMessage("Please put cover on device");
        if (!workspace_.StillAttached(meter)) {
            use.Release(MeterUse::Owner::DarkCalibration);
            return;  // pulled out while the user covered it: nothing to calibrate
        }
    }
    const int slot = workspace_.deviceSlot();
    DarkMeasurement outcome = DarkMeasurement::kMeterFailed;
    if (!meter->hasShutter && !devices_.DarkCalibrate(slot))
        failure = "Dark calibration failed: the meter's own dark calibration did not finish on " + MeterName(*meter) + ".";
    else if ((outcome = devices_.MeasureDarkOffsets(slot, block)) == DarkMeasurement::kMeterFailed)
        failure = "Dark calibration failed: the dark offsets of " + MeterName(*meter) + " could not be measured.";
    else if (outcome == DarkMeasurement::kNotDark)
        failure = QString("Dark calibration refused: light reached the sensor of %1 (a dark offset above %2 V). %3")
                      .arg(MeterName(*meter))
                      .arg(static_cast<double>(FlickerSampler::kMaxDarkVolts))
                      .arg(meter->hasShutter ? "The shutter may not have closed." : "Cover the sensor fully and try again.");
    use.Release(MeterUse::Owner::DarkCalibration);
    // The cover comes off whatever the outcome, before the result is read.
    if (!meter->hasShutter) prompter_.ShowMessage("Please take the cover off the device");
    if (!failure.isEmpty()) return prompter_.ShowError(failure + " The previous dark offsets are kept.");
    prompter_.ShowMessage("Dark calibration finished!");
}

// text() still holds the text from before the pressed key is applied. Returning false passes every
// event on, so the edit still receives the key. The cast relies on this filter being installed
// only on the cut-off edit.
bool DarkCalibration::eventFilter(QObject* watched, QEvent* event) {
    // Before the key reaches the edit: a word acts with the key pressed after its last letter.
    if (event->type() == QEvent::KeyPress) ServiceWord(static_cast<QLineEdit*>(watched)->text());
    return false;
}

// Only the exact words count, and only while a meter is attached. After a successful switch, the
// word in the edit is replaced by "1000". When the switch is refused, the edit keeps the word and
// SwitchSubtraction has already shown the refusal.
void DarkCalibration::ServiceWord(const QString& text) {
    if (!workspace_.device() || (text != "ignore bias" && text != "use bias")) return;
    const bool subtract = text == "use bias";
    if (!SwitchSubtraction(subtract)) return;
    workspace_.optionTab->cutoffEdit->setText("1000");
    prompter_.ShowMessage(subtract ? "Dark subtraction is on: the dark offsets are subtracted from the samples."
                                   : "Dark subtraction is off: the samples keep their dark offsets.");
}

// The MeterUse is borrowed only for the moment of the assignment. When another owner holds it, the
// setting stays unchanged, and ShowSubtraction resets the box to the meter's real setting, undoing
// the user's click. The refusal, naming the current owner, comes after that, so the box is already
// right while the message is up.
bool DarkCalibration::SwitchSubtraction(bool subtract) {
    const std::shared_ptr<DeviceRecord> meter = workspace_.device();
    if (!meter) return false;
    // The sampler is switched only while nobody captures through it.
    MeterUse& use = workspace_.meterUse();
    const bool switched = use.TryAcquire(MeterUse::Owner::DarkCalibration);
    if (switched) {
        meter->sampler.subtractDark = subtract;
        use.Release(MeterUse::Owner::DarkCalibration);
    }
    ShowSubtraction();
    if (!switched) prompter_.ShowRefusal(MeterBusyMessage(use.owner()));
    return switched;
}

// Without a meter the box is disabled and shown checked.
void DarkCalibration::ShowSubtraction() {
    QCheckBox* box = workspace_.optionTab->subtractDarkCheck;
    const std::shared_ptr<DeviceRecord>& meter = workspace_.device();
    box->setEnabled(meter != nullptr);
    box->setChecked(meter ? meter->sampler.subtractDark : true);
}

}  // namespace quavix
