/// @brief Saving the report page: a 24-bit BMP, a PNG, or a one-page A4 PDF with real text.
#pragma once

#include "reports/report_sheet.h"
#include "ui/file_types.h"

#include <QString>

#include <optional>
#include <vector>

namespace quavix {

/// The formats a report is saved in.
enum class ReportFormat { Bmp, Png, Pdf };

/// The save dialog's types, in the order of ReportFormat.
const std::vector<FileType>& ReportFileTypes();

/// The name a file given on the command line is saved under: ".bmp" is appended unless it ends
/// in ".bmp", ".png" or ".pdf" (in any letter case).
QString ReportFileName(const QString& chosen);

/// Writes the page in the format its suffix names (".pdf", ".png", else BMP), as below.
std::optional<QString> SaveReportFile(const ReportSheet& page, const QString& path);

/// Writes the page as `format` (a PDF titled with the page's heading). The file is written under a
/// temporary name and takes `path`'s place only when complete, so a failure leaves nothing
/// half-written. The message (naming the path and the reason) when it fails.
std::optional<QString> SaveReportFile(const ReportSheet& page, const QString& path, ReportFormat format);

}  // namespace quavix
