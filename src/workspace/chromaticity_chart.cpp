/// @brief The chromaticity diagram: CIE 1931 xy or CIE 1976 u′v′, with the spectral locus, the
/// Planckian locus and its temperature marks, and the measured point.
#include "workspace/chromaticity_chart.h"

#include "colour/colour_diagrams.h"
#include "workspace/colour_chart_style.h"

#include <qcustomplot.h>

#include <cmath>

namespace quavix {

namespace {

struct PlaneView {
    QRectF extent;  // what the diagram shows, in plot coordinates
    const char* bottomTitle;
    const char* leftTitle;
};

// The extents are (0, 0) to (0.8, 0.9) in x, y and (0, 0) to (0.65, 0.6) in u′, v′. A QRectF's top
// is its least y.
PlaneView ViewOf(ChromaticityChart::Plane plane) {
    if (plane == ChromaticityChart::Plane::kXy) return {QRectF(0.0, 0.0, 0.8, 0.9), "x", "y"};
    return {QRectF(0.0, 0.0, 0.65, 0.6), "u′", "v′"};
}

// The marked temperatures; the labelled ones are far enough apart to be read. A label runs
// down from the mark's lower end, across the locus, so that neighbours do not overlap.
struct Mark {
    double kelvin;
    const char* label;
};
// The constructor builds one line and one label per entry, in this order, and DrawLoci pairs them
// back by index. An entry without a label still gets its line, with empty text.
constexpr Mark kMarks[] = {{1500, "1500 K"}, {2000, "2000 K"}, {2500, nullptr}, {3000, "3000 K"}, {4000, nullptr},
                           {5000, nullptr}, {6500, "6500 K"}, {10000, nullptr}, {20000, nullptr}};
// This is the second argument passed to IsotemperatureLine for every mark. It sets where the
// mark's two ends lie.
constexpr double kMarkDuv = 0.02;
constexpr double kLowestKelvin = 1000.0;
constexpr double kHighestKelvin = 25000.0;
// The points are spaced geometrically from 1000 K to 25000 K. Each step multiplies the temperature
// by 25^(1/119), about 1.0274, so i = 0 gives 1000 K and i = 119 gives 25000 K.
constexpr int kLocusPoints = 120;
// The pixels of the coloured area across its extent's wider side.
constexpr int kColourPixels = 400;
const QColor kLocusPen(20, 20, 20);

// Every point of the extent inside the spectral locus in its colour, the rest transparent.
QPixmap ColourArea(const QRectF& extent, const std::vector<QPointF>& locus, bool uvPrime) {
    // One pixel covers this many plot units on both axes. For x, y this is 0.9 / 400 = 0.00225,
    // giving a 356 × 400 image. For u′, v′ it is 0.65 / 400, giving 400 × 369.
    const double perPixel = std::max(extent.width(), extent.height()) / kColourPixels;
    QImage image(qRound(extent.width() / perPixel), qRound(extent.height() / perPixel), QImage::Format_ARGB32);
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < image.width(); ++column) {
            // Each pixel is sampled at its centre. Image row 0 is the extent's greatest y, so y
            // falls as the row rises.
            const Chromaticity p{extent.left() + (column + 0.5) * perPixel, extent.bottom() - (row + 0.5) * perPixel};
            // A u′v′ pixel is turned back into x, y before its colour is looked up.
            line[column] = ToQColor(ChromaticityColour(uvPrime ? XyFromUvPrime(p) : p)).rgba();
        }
    }
    // Only what lies within the locus and the line of purples keeps its colour.
    QPolygonF outline;
    for (const QPointF& p : locus)
        outline << QPointF((p.x() - extent.left()) / perPixel, (extent.bottom() - p.y()) / perPixel);
    QImage mask(image.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // SourceIn then gives each colour pixel the mask's alpha. Inside the polygon that is 215, with
    // a soft antialiased edge, and outside it stays transparent.
    painter.setBrush(QColor(0, 0, 0, 215));
    painter.drawPolygon(outline);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(0, 0, image);
    painter.end();
    return QPixmap::fromImage(mask);
}

// Each point's index becomes its sort key, so the curve keeps the given order and can close back
// on itself. The final true says the data is already sorted.
void SetCurve(QCPCurve* curve, const std::vector<QPointF>& points) {
    QVector<double> t, x, y;
    for (const QPointF& p : points) {
        t.push_back(t.size());
        x.push_back(p.x());
        y.push_back(p.y());
    }
    curve->setData(t, x, y, true);
}

}  // namespace

ChromaticityChart::ChromaticityChart(QWidget* parent)
    : chart_(MakeColourChart(parent, "chromaticityChart", "x", "y")),
      colours_(new QCPItemPixmap(chart_)),
      spectralLocus_(new QCPCurve(chart_->xAxis, chart_->yAxis)),
      planckianLocus_(new QCPCurve(chart_->xAxis, chart_->yAxis)),
      point_(chart_->addGraph()) {
    colours_->setScaled(true, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // On the "grid" layer the colours are drawn beneath the curves and the point, which sit on the
    // main layer.
    colours_->setLayer("grid");
    spectralLocus_->setPen(QPen(QColor(230, 230, 230), 1.2));
    planckianLocus_->setPen(QPen(kLocusPen, 1.5));
    for (const Mark& mark : kMarks) {
        auto* line = new QCPCurve(chart_->xAxis, chart_->yAxis);
        line->setPen(QPen(kLocusPen, 1.2));
        marks_.push_back(line);
        auto* label = new QCPItemText(chart_);
        label->setText(mark.label ? mark.label : "");
        label->setColor(kLocusPen);
        label->setFont(QFont(chart_->font().family(), 7));
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setRotation(90);
        markLabels_.push_back(label);
    }
    point_->setLineStyle(QCPGraph::lsNone);
    point_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 1.5), Qt::white, 9));
    for (QCPAxis* axis : {chart_->xAxis, chart_->yAxis}) axis->grid()->setVisible(false);
    // Not centred, so both axes start at 0 and the spare room goes beyond the right or upper edge.
    KeepEqualScale(chart_, ViewOf(Plane::kXy).extent, false);
    // shown_ is still empty here, so DrawLoci's closing Show only requests a replot.
    DrawLoci();
}

QPointF ChromaticityChart::InPlane(const Chromaticity& xy) const {
    const Chromaticity c = plane_ == Plane::kXy ? xy : UvPrimeFromXy(xy);
    return {c.first, c.second};
}

void ChromaticityChart::DrawLoci() {
    const PlaneView view = ViewOf(plane_);
    chart_->xAxis->setLabel(view.bottomTitle);
    chart_->yAxis->setLabel(view.leftTitle);

    std::vector<QPointF> locus;
    for (const Chromaticity& c : SpectralLocus()) locus.push_back(InPlane(c));
    // Repeating the first point closes the outline with the line of purples. ColourArea relies on
    // this closed outline for its mask.
    locus.push_back(locus.front());  // the line of purples
    SetCurve(spectralLocus_, locus);
    // The coloured image is rebuilt for every plane, one colour computation per pixel.
    colours_->setPixmap(ColourArea(view.extent, locus, plane_ == Plane::kUvPrime));
    // The top-left corner takes the extent's bottom because that is its greatest y, which is shown
    // at the top.
    colours_->topLeft->setCoords(view.extent.left(), view.extent.bottom());
    colours_->bottomRight->setCoords(view.extent.right(), view.extent.top());

    std::vector<QPointF> planckian;
    for (int i = 0; i < kLocusPoints; ++i)
        planckian.push_back(InPlane(PlanckianXy(kLowestKelvin * std::pow(kHighestKelvin / kLowestKelvin, double(i) / (kLocusPoints - 1)))));
    SetCurve(planckianLocus_, planckian);
    for (std::size_t m = 0; m < marks_.size(); ++m) {
        // The label is placed at the "below" end, and its rotation makes the text run down from
        // there.
        const auto [below, above] = IsotemperatureLine(kMarks[m].kelvin, kMarkDuv);
        SetCurve(marks_[m], {InPlane(below), InPlane(above)});
        markLabels_[m]->position->setCoords(InPlane(below));
    }
    // This puts the current point into the new plane's coordinates and requests the replot.
    Show(shown_);
}

void ChromaticityChart::SetPlane(Plane plane) {
    // Nothing is redrawn for the plane already on show, which avoids rebuilding the coloured
    // image.
    if (plane == plane_) return;
    plane_ = plane;
    // The equal scale is kept around the new plane's extent.
    QObject::disconnect(chart_, &QCustomPlot::afterLayout, nullptr, nullptr);
    KeepEqualScale(chart_, ViewOf(plane_).extent, false);
    DrawLoci();
}

void ChromaticityChart::Show(std::optional<Chromaticity> xy) {
    shown_ = xy;
    // The graph holds at most one point, the latest one shown.
    point_->data()->clear();
    if (xy) {
        const QPointF p = InPlane(*xy);
        point_->addData(p.x(), p.y());
    }
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

// The point is read back from the graph, so it is in the coordinates of the plane on show.
std::optional<QPointF> ChromaticityChart::point() const {
    if (point_->dataCount() == 0) return std::nullopt;
    const auto first = point_->data()->constBegin();
    return QPointF(first->key, first->value);
}

}  // namespace quavix
