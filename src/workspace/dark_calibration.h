/// @brief The dark calibration of the attached meter and the service words that switch dark subtraction.
#pragma once

#include <QObject>

#include <memory>

namespace quavix {

class DeviceList;
class FlickerAnalyser;
class FlickerWorkspace;
class Prompter;
struct DeviceRecord;

/// Runs on the user-interface thread and takes the meter from the workspace's MeterUse for the
/// time it measures, so that no capture, PstLM run or reading uses the sampler meanwhile. A
/// calibration that fails is reported (what failed, on which meter) and leaves the dark offsets
/// the meter had before. Handles both "Dark Calibration" buttons and, as an event filter on the
/// cut-off edit, the service words "ignore bias" and "use bias", and the check box "Subtract dark
/// offsets" of the Option tab, which does the same.
class DarkCalibration : public QObject {
public:
    DarkCalibration(FlickerWorkspace& workspace, DeviceList& devices, Prompter& prompter);

    /// On attach: a meter without a shutter is offered a calibration under its cover.
    void Offer();
    /// Either "Dark Calibration" button.
    void ButtonClicked();
    /// Switches the subtraction of the attached meter's dark offsets, as the check box "Subtract
    /// dark offsets" and the service words do; refused (and said so) while another activity uses
    /// the meter. The check box shows the meter's setting afterwards, either way.
    bool SwitchSubtraction(bool subtract);
    /// The check box shows the attached meter's setting, and is disabled without a meter.
    void ShowSubtraction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Measures the offsets of `meter` (which must be attached) through `block` and tells the
    /// user how it went.
    void Calibrate(const std::shared_ptr<DeviceRecord>& meter, FlickerAnalyser& block);
    /// The text the cut-off edit holds when a key is pressed in it: a service word acts.
    void ServiceWord(const QString& text);

    FlickerWorkspace& workspace_;
    DeviceList& devices_;
    Prompter& prompter_;
};

}  // namespace quavix
