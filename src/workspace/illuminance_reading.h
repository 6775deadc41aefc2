/// @brief The illuminance button of the View tab: one spectral reading of the attached meter.
#pragma once

#include <QObject>

namespace quavix {

class DeviceList;
class FlickerWorkspace;
class Prompter;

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
