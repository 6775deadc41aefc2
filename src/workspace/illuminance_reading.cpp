/// @brief The illuminance button of the View tab: one spectral reading of the attached meter.
#include "workspace/illuminance_reading.h"

#include "colorimetry/illuminance_text.h"
#include "device/device_list.h"
#include "ui/prompter.h"
#include "workspace/flicker_workspace.h"
#include "workspace/meter_messages.h"

#include <QLabel>
#include <QAction>

namespace quavix {

IlluminanceReading::IlluminanceReading(FlickerWorkspace& workspace, DeviceList& devices, Prompter& prompter)
    : workspace_(workspace), devices_(devices), prompter_(prompter) {
    // The View tab's read-illuminance action runs ButtonClicked on this object.
    connect(workspace.actions().readIlluminance, &QAction::triggered, this, [this] { ButtonClicked(); });
}

std::unique_ptr<SpectralResult> TakeSpectralReading(FlickerWorkspace& workspace, DeviceList& devices,
                                                    Prompter& prompter, const QString& activity) {
    // A running capture is refused before MeterUse is asked, and the refusal names the capture
    // series.
    if (workspace.capturing()) {
        prompter.ShowRefusal(MeterBusyMessage(MeterUse::Owner::CaptureSeries));
        return nullptr;
    }
    MeterUse& use = workspace.meterUse();
    // Fails whenever any owner holds the meter, including another illuminance reading; the refusal
    // names the current holder.
    if (!use.TryAcquire(MeterUse::Owner::Illuminance)) {
        prompter.ShowRefusal(MeterBusyMessage(use.owner()));
        return nullptr;
    }
    auto reading = devices.ReadIlluminance(workspace.deviceSlot());
    // The meter is released as soon as the reading returns, whether or not it succeeded, so it is
    // free before the error box runs the event loop.
    use.Release(MeterUse::Owner::Illuminance);
    if (!reading)
        prompter.ShowError(activity + " failed: the spectral measurement of " + MeterName(*workspace.device()) +
                             " failed.");
    return reading;
}

void IlluminanceReading::ButtonClicked() {
    // With no device attached nothing happens; TakeSpectralReading's failure message dereferences
    // workspace.device().
    if (!workspace_.device()) return;
    const auto reading = TakeSpectralReading(workspace_, devices_, prompter_, "Illuminance reading");
    // A failed reading leaves the label with the value shown before.
    if (reading) workspace_.illuminanceValue->setText(QString::fromStdString(FormatIlluminance(reading->illuminance)));
}

}  // namespace quavix
