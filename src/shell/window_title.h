/// @brief The main window's title: what is on show, then the program's name.
#pragma once

#include "workspace/shown_measurement.h"

#include <QString>

namespace quavix {

/// "SIM00001 (TX4-AX) — live — Quavix" while `liveMeter` captures, "bench-lamp-7.xls — Quavix"
/// for a measurement in a file, "PstLM of SIM00001 (TX4-AX) — Quavix" after a PstLM run,
/// "SIM00001 (TX4-AX) — last capture — Quavix" after a capture, "Quavix" with nothing on show.
QString WindowTitle(const ShownMeasurement& shown, const QString& liveMeter);

}  // namespace quavix
