/// @brief A report page of 1754 x 2480 pixels: the heading, the logo and the information fields
/// every report has, and pictures and texts placed in page coordinates.
#pragma once

#include "reports/report_information.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <vector>

class QPainter;

namespace quavix {

/// The pictures of a page by file name (the artwork and the charts).
using ReportPictures = std::map<QString, QImage>;

/// A picture's place on the page; right and bottom exclusive.
struct ReportPlacement {
    const QString& file;
    int left, top, right, bottom;

    QRect Rect() const { return QRect(left, top, right - left, bottom - top); }
};

/// A row of the parameter box beside the information box.
struct ReportParameter {
    QString label;
    QString value;
    int valueCell = 48;  ///< a longer value in a smaller cell, centred on the row
};

/// A composed page. It is painted in page coordinates on any device: a 24-bit image, a PDF page or
/// a printer, so that text stays text wherever the device keeps it. The reports are made of it.
class ReportSheet {
public:
    static constexpr int kWidth = 1754;
    static constexpr int kHeight = 2480;

    /// The font of the page's texts for a text cell `cellHeight` pixels high.
    static QFont TextFont(int cellHeight);
    /// Where the heading's logo and information boxes go.
    static const std::vector<ReportPlacement>& InformationPlacements();

    /// The heading, also the title of a PDF of the page.
    const QString& heading() const { return heading_; }
    void Paint(QPainter& painter) const;
    /// The page as a 24-bit image.
    QImage Render() const;

protected:
    // The cells of the page's texts: white under titles, in stripes of grey in the boxes.
    static inline const QColor kWhite{0xFF, 0xFF, 0xFF};
    static inline const QColor kLightGrey{0xF5, 0xF5, 0xF5};
    static inline const QColor kGrey{0xEB, 0xEB, 0xEB};
    static constexpr int kTitleCell = 54;
    static constexpr int kBoxCell = 48;

    explicit ReportSheet(QString heading) : heading_(std::move(heading)) {}

    /// The largest cell from `cell` down to `smallest` that keeps `text` within `width`: a long
    /// line gets a smaller font rather than running off its place.
    static int FittingCell(const QString& text, int cell, int smallest, double width);

    /// The pictures of `placements` that `pictures` holds, drawn in that order before the texts.
    void AddPictures(const std::vector<ReportPlacement>& placements, const ReportPictures& pictures);
    /// One text on an opaque cell of the brush colour; a run of blanks paints an empty field.
    void AddText(int x, int y, int cellHeight, QColor brush, const QString& text);
    /// The logo, the "Information" box (inspector, model, light source, memo), the parameter box
    /// (the inspection date and the page's four `parameters`) and the contact rows at the foot.
    void AddInformation(const ReportInformation& information, const QString& modelName,
                        const std::array<ReportParameter, 4>& parameters, const ReportPictures& pictures);

private:
    struct Text {
        QPointF at;  ///< top-left corner
        int cellHeight;
        QColor brush;
        QString text;
    };
    struct Picture {
        QRect area;
        QImage image;
    };
    struct ValueRow;
    void PaintText(QPainter& painter, const Text& text) const;

    QString heading_;
    std::vector<Picture> pictures_;
    std::vector<Text> texts_;
};

}  // namespace quavix
