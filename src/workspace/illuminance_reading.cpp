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
    connect(workspace.actions().readIlluminance, &QAction::triggered, this, [this] { ButtonClicked(); });
}

void IlluminanceReading::ButtonClicked() {
    const std::shared_ptr<DeviceRecord> meter = workspace_.device();
    if (!meter) return;
    if (workspace_.capturing()) return prompter_.ShowRefusal(MeterBusyMessage(MeterUse::Owner::CaptureSeries));
    MeterUse& use = workspace_.meterUse();
    if (!use.TryAcquire(MeterUse::Owner::Illuminance)) return prompter_.ShowRefusal(MeterBusyMessage(use.owner()));
    const auto reading = devices_.ReadIlluminance(workspace_.deviceSlot());
    use.Release(MeterUse::Owner::Illuminance);
    if (!reading)
        return prompter_.ShowError("Illuminance reading failed: the spectral measurement of " + MeterName(*meter) +
                                     " failed.");
    workspace_.illuminanceValue->setText(QString::fromStdString(FormatIlluminance(reading->illuminance)));
}

}  // namespace quavix
