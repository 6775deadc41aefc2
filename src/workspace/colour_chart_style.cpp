/// @brief What the colour charts share: the dark look of the workspace's charts, colours from
/// the colour library, and diagrams kept at one scale on both axes.
#include "workspace/colour_chart_style.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace quavix {

namespace {

const QColor kChartBackground(59, 59, 59);
const QColor kGrid(110, 110, 110);

}  // namespace

QCustomPlot* MakeColourChart(QWidget* parent, const QString& objectName, const QString& bottomTitle,
                             const QString& leftTitle) {
    auto* chart = new QCustomPlot(parent);
    chart->setObjectName(objectName);
    chart->setBackground(kChartBackground);
    chart->axisRect()->setBackground(kChartBackground);
    const QPen light(Qt::white);
    for (QCPAxis* axis : chart->axisRect()->axes()) {
        axis->setBasePen(light);
        axis->setTickPen(light);
        axis->setSubTickPen(light);
        axis->setTickLabelColor(Qt::white);
        axis->setLabelColor(Qt::white);
        axis->grid()->setPen(QPen(kGrid, 0, Qt::DotLine));
    }
    chart->xAxis->setLabel(bottomTitle);
    chart->yAxis->setLabel(leftTitle);
    return chart;
}

QColor ToQColor(const Srgb& colour, int alpha) {
    return QColor::fromRgbF(static_cast<float>(colour.r), static_cast<float>(colour.g), static_cast<float>(colour.b),
                            static_cast<float>(alpha / 255.0));
}

void KeepEqualScale(QCustomPlot* chart, const QRectF& extent) {
    QObject::connect(chart, &QCustomPlot::afterLayout, chart, [chart, extent] {
        const QRect area = chart->axisRect()->rect();
        if (area.width() <= 0 || area.height() <= 0) return;
        // Units per pixel, the larger of the two sides' needs; both axes take it.
        const double scale = std::max(extent.width() / area.width(), extent.height() / area.height());
        const QPointF centre = extent.center();
        chart->xAxis->setRange(centre.x() - scale * area.width() / 2, centre.x() + scale * area.width() / 2);
        chart->yAxis->setRange(centre.y() - scale * area.height() / 2, centre.y() + scale * area.height() / 2);
        // The layout placed the ticks for the ranges before: they are placed again for these.
        chart->axisRect()->update(QCPLayoutElement::upPreparation);
    });
}

}  // namespace quavix
