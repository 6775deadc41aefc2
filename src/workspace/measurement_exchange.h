/// @brief The View tab's save and load: the measurement on show to a data file and back.
#pragma once

#include "ui/prompter.h"

#include <QString>

namespace quavix {

class FlickerWorkspace;

/// Runs on the user-interface thread. A save writes the measurement the tank holds; a load reads
/// a data file (the program's text, a workbook or UTF-16 text) and shows it like a captured
/// block. A load takes the meter's user (MeterUse::Owner::Load), so it is refused while a capture
/// series or a PstLM run uses the tank, and it changes nothing until the file has been read and
/// its measurement made.
class MeasurementExchange {
public:
    /// Connects the workspace's "saveButton" and "loadButton".
    MeasurementExchange(FlickerWorkspace& workspace, Prompter& prompter);

    /// Asks for a name and saves to it with ".xls" added, always (run1.xls becomes run1.xls.xls).
    void SaveClicked();
    /// Asks for a file and loads it.
    void LoadClicked();
    /// Loads a data file and shows its measurement; false (after telling the user) when it is
    /// refused, cannot be read or is no data file.
    bool Load(const QString& path);

private:
    /// True, after telling the user, while another activity holds the meter and the tank.
    bool Refused();

    FlickerWorkspace& workspace_;
    Prompter& prompter_;
};

}  // namespace quavix
