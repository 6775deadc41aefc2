/// @brief The one-page flicker report: pictures and texts placed on a page of 1754 x 2480 pixels.
#pragma once

#include "analysis/current_measurement.h"
#include "compliance/assessment.h"
#include "reports/report_information.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace quavix {

/// What a report is made of, read when it is composed: one measurement, with the meter it was
/// taken with, its PstLM and the verdicts on them.
struct ReportSources {
    ReportInformation information;
    const CurrentMeasurement& measurement;  ///< analysed, with the meter's model name
    std::optional<double> pstLM;            ///< none when not measured
    const Assessment& assessment;           ///< of the measurement and its PstLM
};

/// The pictures of the page by file name (the artwork and the three charts).
using ReportPictures = std::map<QString, QImage>;

/// A composed page. It is painted in page coordinates (1754 x 2480) on any device: a 24-bit
/// image, a PDF page or a printer, so that text stays text wherever the device keeps it.
class ReportPage {
public:
    static constexpr int kWidth = 1754;
    static constexpr int kHeight = 2480;

    /// Where a picture of the page is stretched to; an empty rectangle for an unknown name.
    static QRect PictureRect(const QString& fileName);
    /// The font of the page's texts for a text cell `cellHeight` pixels high.
    static QFont TextFont(int cellHeight);

    /// The page of `sources` with `pictures`, which must hold every picture of the page.
    ReportPage(const ReportSources& sources, ReportPictures pictures);

    void Paint(QPainter& painter) const;
    /// The page as a 24-bit image.
    QImage Render() const;

private:
    /// One text on an opaque cell of the brush colour; a run of blanks paints an empty field.
    struct Text {
        QPointF at;  ///< top-left corner
        int cellHeight;
        QColor brush;
        QString text;
    };
    void Add(int x, int y, int cellHeight, QColor brush, const QString& text);
    void PaintText(QPainter& painter, const Text& text) const;

    ReportPictures pictures_;
    std::vector<Text> texts_;
};

}  // namespace quavix
