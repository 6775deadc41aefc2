/// @brief The unsaved measurement written away when the program meets an error it did not expect.
#pragma once

#include "analysis/current_measurement.h"

#include <QString>

namespace quavix {

/// Where recovery files go: $XDG_STATE_HOME/quavix (by default ~/.local/state/quavix).
QString RecoveryFolder();

/// What writing the recovery file did: the file written, or why there is none.
struct RecoveryResult {
    QString path;     ///< empty when nothing was written
    QString problem;  ///< why not
};

/// Writes the measurement as a data file named after the time ("recovered-2026-05-04_10-20-30.xls"),
/// which the program opens like any other.
RecoveryResult WriteRecoveryFile(const CurrentMeasurement& measurement);

}  // namespace quavix
