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

void KeepEqualScale(QCustomPlot* chart, const QRectF& extent, bool centred) {
    QObject::connect(chart, &QCustomPlot::afterLayout, chart, [chart, extent, centred] {
        // The new ranges bring tick labels of other widths, hence other margins and another plot
        // area: a second pass fits the ranges to that area, which the labels then keep.
        for (int pass = 0; pass < 2; ++pass) {
            const QRect area = chart->axisRect()->rect();
            if (area.width() <= 0 || area.height() <= 0) return;
            // Units per pixel, the larger of the two sides' needs; both axes take it.
            const double scale = std::max(extent.width() / area.width(), extent.height() / area.height());
            const double width = scale * area.width();
            const double height = scale * area.height();
            const double left = centred ? extent.center().x() - width / 2 : extent.left();
            const double bottom = centred ? extent.center().y() - height / 2 : extent.top();  // its least y
            chart->xAxis->setRange(left, left + width);
            chart->yAxis->setRange(bottom, bottom + height);
            QCPLayoutGrid* layout = chart->plotLayout();
            for (auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins, QCPLayoutElement::upLayout})
                layout->update(phase);
        }
    });
}

}  // namespace quavix
