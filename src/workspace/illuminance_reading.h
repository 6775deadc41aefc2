/// @brief The illuminance button of the View tab: one spectral reading of the attached meter.
#pragma once

#include "colorimetry/spectral_result.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quavix {

class DeviceList;
class FlickerWorkspace;
class Prompter;

/// One spectral reading of the workspace's meter, which must be attached, as the illuminance
/// button and the Colour tab take it: refused while a capture series or another activity holds
/// the meter, which the reading holds meanwhile. None after the user has been told why; a
/// failure is told as `activity` ("Illuminance reading") failed on the meter.
std::unique_ptr<SpectralResult> TakeSpectralReading(FlickerWorkspace& workspace, DeviceList& devices,
                                                    Prompter& prompter, const QString& activity);

/// Runs on the user-interface thread while it holds the meter (the workspace's MeterUse). A
/// reading that fails is reported and leaves the value shown before.
class IlluminanceReading : public QObject {
public:
    IlluminanceReading(FlickerWorkspace& workspace, DeviceList& devices, Prompter& prompter);

    void ButtonClicked();

private:
    FlickerWorkspace& workspace_;
    DeviceList& devices_;
    Prompter& prompter_;
};

}  // namespace quavix
