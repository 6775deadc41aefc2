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

    /// Asks for a name, in the folder last used, and saves to it with ".xls" added unless it ends
    /// so already; a file that exists under the final name is replaced only when the user says so.
    /// The file saved becomes the first of the recent files.
    void SaveClicked();
    /// Asks for a file, in the folder last used, and opens it.
    void LoadClicked();
    /// Loads a file the user chose (the dialog, a recent file, a drop, the command line): on
    /// success it is the measurement on show and the first of the recent files.
    bool Open(const QString& path);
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
