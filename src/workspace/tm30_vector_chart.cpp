/// @brief The TM-30 colour vector graphic: the reference's circle, the test source's polygon
/// through its hue bins, and an arrow per bin from the reference to the test source.
#include "workspace/tm30_vector_chart.h"

#include "colour/colour_diagrams.h"
#include "colour/display_colours.h"
#include "workspace/colour_chart_style.h"

#include <qcustomplot.h>

#include <numbers>

namespace quavix {

namespace {

// The graphic reaches to 1.5 times the reference's chroma: beyond it a bin's point is clipped.
constexpr double kReach = 1.5;
// The reference circle is sampled at this many evenly spaced angles; SetClosedCurve adds the first
// point again, so the curve holds one more.
constexpr int kCirclePoints = 181;
const QColor kTestPolygon(220, 40, 40);

// The curve through `points`, closed.
void SetClosedCurve(QCPCurve* curve, const std::vector<QPointF>& points) {
    QVector<double> t, x, y;
    // The loop runs one past the last point and wraps to index 0, so the curve ends where it began
    // and draws as a closed outline.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        const QPointF& p = points[i % points.size()];
        t.push_back(static_cast<double>(i));
        x.push_back(p.x());
        y.push_back(p.y());
    }
    // The parameters t are the ascending indices, so the data can be passed as already sorted and
    // keeps the order in which the points were given.
    curve->setData(t, x, y, true);
}

// A wedge of each hue bin's colour behind the graphic, as TM-30 draws it.
void AddHueWedges(QCustomPlot* chart) {
    // Each bin takes an equal slice of the full turn; with 16 bins, each spans 22.5 degrees.
    const double width = 2.0 * std::numbers::pi / kTm30HueBinCount;
    for (int j = 0; j < kTm30HueBinCount; ++j) {
        std::vector<QPointF> wedge{{0.0, 0.0}};
        // Nine points along the arc from the bin's start to its end, plus the centre, make a pie
        // slice of radius kReach.
        for (int k = 0; k <= 8; ++k) {
            const double angle = width * (j + k / 8.0);
            wedge.emplace_back(kReach * std::cos(angle), kReach * std::sin(angle));
        }
        auto* area = new QCPCurve(chart->xAxis, chart->yAxis);
        area->setPen(Qt::NoPen);
        area->setBrush(ToQColor(Tm30BinColours()[static_cast<std::size_t>(j)], 110));
        // On the grid layer, the wedges draw beneath the circle, polygon and arrows.
        area->setLayer("grid");
        SetClosedCurve(area, wedge);
    }
}

QCPItemText* CornerText(QCustomPlot* chart, Qt::Alignment corner) {
    auto* text = new QCPItemText(chart);
    text->position->setType(QCPItemPosition::ptAxisRectRatio);
    // Axis-rect ratio coordinates run from 0 to 1, so the text sits 3% in from the chosen side and
    // from the top, whatever the chart's size.
    text->position->setCoords(corner & Qt::AlignLeft ? 0.03 : 0.97, 0.03);
    text->setPositionAlignment(corner | Qt::AlignTop);
    text->setColor(Qt::white);
    QFont font = chart->font();
    font.setBold(true);
    text->setFont(font);
    return text;
}

}  // namespace

Tm30VectorChart::Tm30VectorChart(QWidget* parent)
    : chart_(MakeColourChart(parent, "tm30VectorChart", QString(), QString())),
      polygon_(new QCPCurve(chart_->xAxis, chart_->yAxis)),
      fidelity_(CornerText(chart_, Qt::AlignLeft)),
      gamut_(CornerText(chart_, Qt::AlignRight)) {
    for (QCPAxis* axis : {chart_->xAxis, chart_->yAxis}) axis->setVisible(false);
    AddHueWedges(chart_);
    std::vector<QPointF> circle;
    for (int i = 0; i < kCirclePoints; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kCirclePoints;
        circle.emplace_back(std::cos(angle), std::sin(angle));
    }
    auto* reference = new QCPCurve(chart_->xAxis, chart_->yAxis);
    reference->setPen(QPen(Qt::white, 1.5));
    SetClosedCurve(reference, circle);
    polygon_->setPen(QPen(kTestPolygon, 2.0));
    for (int j = 0; j < kTm30HueBinCount; ++j) {
        auto* arrow = new QCPItemLine(chart_);
        QColor colour = ToQColor(Tm30BinColours()[static_cast<std::size_t>(j)]);
        // Same hue as the bin's wedge, but with saturation raised 1.8 times (capped at 1) and a
        // fixed value, so the arrow stands out from its translucent wedge; a saturation of 0.4
        // becomes 0.72.
        colour = QColor::fromHsvF(colour.hsvHueF(), std::min(1.0f, colour.hsvSaturationF() * 1.8f), 0.9f);
        arrow->setPen(QPen(colour, 2.0));
        arrow->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 7, 9));
        arrows_.push_back(arrow);
    }
    KeepEqualScale(chart_, QRectF(-kReach, -kReach, 2 * kReach, 2 * kReach), true);
    // Starts empty: wedges and circle only, arrows hidden and the corner texts blank.
    Show(std::nullopt);
}

void Tm30VectorChart::Show(const std::optional<Tm30Figures>& figures) {
    polygon_->data()->clear();
    for (QCPItemLine* arrow : arrows_) arrow->setVisible(figures.has_value());
    // Zero decimals rounds the figure, so 87.6 shows as "Rf 88".
    fidelity_->setText(figures ? QString("Rf %1").arg(figures->rf, 0, 'f', 0) : QString());
    gamut_->setText(figures ? QString("Rg %1").arg(figures->rg, 0, 'f', 0) : QString());
    if (figures) {
        const Tm30VectorGraphic graphic = Tm30VectorPoints(*figures);
        std::vector<QPointF> corners;
        // One arrow per bin; the graphic's test and reference points are read at the same bin
        // index.
        for (std::size_t j = 0; j < arrows_.size(); ++j) {
            corners.emplace_back(graphic.test[j].a, graphic.test[j].b);
            arrows_[j]->start->setCoords(graphic.reference[j].a, graphic.reference[j].b);
            arrows_[j]->end->setCoords(corners.back());
        }
        SetClosedCurve(polygon_, corners);
    }
    // A queued replot merges with other pending replots into one at the next event-loop pass.
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

int Tm30VectorChart::arrows() const {
    // Show hides or shows every arrow together, so this is either the bin count or 0.
    return static_cast<int>(std::count_if(arrows_.begin(), arrows_.end(), [](const QCPItemLine* a) { return a->visible(); }));
}

// Includes the closing duplicate point: bins plus one after Show with figures, 0 after Show
// without.
int Tm30VectorChart::polygonPoints() const { return polygon_->dataCount(); }

}  // namespace quavix
