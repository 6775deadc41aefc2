/// @brief What the user is told about a meter: its name, and the refusal when it is in use.
#pragma once

#include "device/device_record.h"
#include "workspace/meter_use.h"

#include <QString>

namespace quavix {

/// The refusal shown when an activity finds the meter taken by `owner`.
inline QString MeterBusyMessage(MeterUse::Owner owner) {
    switch (owner) {
        case MeterUse::Owner::CaptureSeries: return "Warning!! Flicker is running.";
        case MeterUse::Owner::PstLmRun: return "Warning!! PstLM is running.";
        default: return "Warning!! The meter is in use.";
    }
}

/// "SIM00001 (TX4-AX)": the meter's serial number and model, as failures name it.
inline QString MeterName(const DeviceRecord& meter) {
    return QString::fromStdString(meter.meterSerial + " (" + meter.modelName + ")");
}

}  // namespace quavix
