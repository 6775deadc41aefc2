/// @brief Saving the report page: a 24-bit BMP, a PNG, or a one-page A4 PDF with real text.
#pragma once

#include "reports/report_sheet.h"

#include <QString>

#include <optional>

namespace quavix {

/// The name a chosen file is saved under: ".bmp" is appended unless it ends in ".bmp", ".png"
/// or ".pdf" (in any letter case).
QString ReportFileName(const QString& chosen);

/// Writes the page in the format its suffix names (".pdf", titled with the page's heading,
/// ".png", else BMP). The file is written
/// under a temporary name and takes `path`'s place only when complete, so a failure leaves
/// nothing half-written. The message (naming the path and the reason) when it fails.
std::optional<QString> SaveReportFile(const ReportSheet& page, const QString& path);

}  // namespace quavix
