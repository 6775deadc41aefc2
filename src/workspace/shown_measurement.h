/// @brief Where the measurement on show came from: a capture, a PstLM run or a file.
#pragma once

#include <QString>

namespace quavix {

/// Kept by the workspace for the window's title and status bar, and to tell whether the
/// measurement on show would be lost if the program ended now.
struct ShownMeasurement {
    enum class Source { None, Capture, PstLm, File };

    Source source = Source::None;
    QString meter;  ///< "SIM00001 (TX4-AX)" for a capture or a PstLM run
    QString file;   ///< the data file it was loaded from or last saved to; empty when none
    bool lost = false;  ///< the meter it was captured from was lost afterwards

    /// A measurement taken by this program that is in no file yet.
    bool unsaved() const { return (source == Source::Capture || source == Source::PstLm) && file.isEmpty(); }
};

}  // namespace quavix
