/// @brief Saving the report page: a 24-bit BMP, a PNG, or a one-page A4 PDF with real text.
#include "reports/report_file.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace quavix {

namespace {

bool HasSuffix(const QString& name, const char* suffix) { return name.endsWith(suffix, Qt::CaseInsensitive); }

// The page drawn in its own coordinates, scaled onto the whole A4 sheet (the page has A4's
// proportions), so the text is PDF text.
bool WritePdf(const ReportSheet& page, QIODevice& device) {
    QPdfWriter pdf(&device);
    pdf.setTitle(page.heading());
    pdf.setCreator("Quavix");
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    const double scale = std::min(double(pdf.width()) / ReportSheet::kWidth, double(pdf.height()) / ReportSheet::kHeight);
    painter.scale(scale, scale);
    page.Paint(painter);
    return painter.end();
}

}  // namespace

QString ReportFileName(const QString& chosen) {
    for (const char* suffix : {".bmp", ".png", ".pdf"})
        if (HasSuffix(chosen, suffix)) return chosen;
    return chosen + ".bmp";
}

std::optional<QString> SaveReportFile(const ReportSheet& page, const QString& path) {
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        if (HasSuffix(path, ".pdf"))
            written = WritePdf(page, file);
        else
            written = page.Render().save(&file, HasSuffix(path, ".png") ? "PNG" : "BMP");
        written = written && file.commit();
    }
    if (written) return std::nullopt;
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString("the picture could not be encoded");
    return QString("Cannot save the report as \"%1\": %2").arg(path, reason);
}

}  // namespace quavix
