/// @brief The main window's title: what is on show, then the program's name.
#include "shell/window_title.h"

#include <QFileInfo>

namespace quavix {

// A live meter takes precedence over everything, then a file name, then the source. A File source
// with an empty name and None both fall through to the bare program name. For example, liveMeter
// "A" gives "A — live — Quavix".
QString WindowTitle(const ShownMeasurement& shown, const QString& liveMeter) {
    const QString program = "Quavix";
    const QString dash = " \u2014 ";
    if (!liveMeter.isEmpty()) return liveMeter + dash + "live" + dash + program;
    if (!shown.file.isEmpty()) return QFileInfo(shown.file).fileName() + dash + program;
    switch (shown.source) {
        case ShownMeasurement::Source::PstLm: return "PstLM of " + shown.meter + dash + program;
        case ShownMeasurement::Source::Capture: return shown.meter + dash + "last capture" + dash + program;
        case ShownMeasurement::Source::File:
        case ShownMeasurement::Source::None: break;
    }
    return program;
}

}  // namespace quavix
