/// @brief Saving the report page: a 24-bit BMP, a PNG, or a one-page A4 PDF with real text.
#include "reports/report_file.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace quavix {

namespace {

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

const std::vector<FileType>& ReportFileTypes() {
    static const std::vector<FileType> types = {
        {"BMP images", {"bmp"}}, {"PNG images", {"png"}}, {"PDF documents", {"pdf"}}};
    return types;
}

QString ReportFileName(const QString& chosen) {
    return TypeOfName(chosen, ReportFileTypes()) ? chosen : chosen + ".bmp";
}

std::optional<QString> SaveReportFile(const ReportSheet& page, const QString& path) {
    return SaveReportFile(page, path, ReportFormat(TypeOfName(path, ReportFileTypes()).value_or(0)));
}

std::optional<QString> SaveReportFile(const ReportSheet& page, const QString& path, ReportFormat format) {
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        if (format == ReportFormat::Pdf)
            written = WritePdf(page, file);
        else
            written = page.Render().save(&file, format == ReportFormat::Png ? "PNG" : "BMP");
        written = written && file.commit();
    }
    if (written) return std::nullopt;
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString("the picture could not be encoded");
    return QString("Cannot save the report as \"%1\": %2").arg(path, reason);
}

}  // namespace quavix
