/// @brief The spectrum of a colour reading from 380 to 780 nm, the area under it in the spectral
/// colours.
#include "workspace/spectrum_chart.h"

#include "colour/spectrum_grid.h"
#include "workspace/colour_chart_style.h"

#include <qcustomplot.h>

#include <algorithm>

namespace quavix {

namespace {

constexpr int kFirstNm = 380;
constexpr int kLastNm = 780;

// The rainbow from the first to the last wavelength. The gradient is laid over the bounding box
// of the filled area, which runs from the first to the last point: the colours stay at their
// wavelengths at any size of the chart, on the screen and on the report alike.
QBrush SpectralBrush() {
    QLinearGradient rainbow(0.0, 0.0, 1.0, 0.0);
    rainbow.setCoordinateMode(QGradient::ObjectBoundingMode);
    for (int nm = kFirstNm; nm <= kLastNm; nm += 5)
        rainbow.setColorAt(double(nm - kFirstNm) / (kLastNm - kFirstNm), ToQColor(WavelengthColour(nm)));
    return QBrush(rainbow);
}

}  // namespace

SpectrumChart::SpectrumChart(QWidget* parent)
    : chart_(MakeColourChart(parent, "colourSpectrumChart", "Wavelength (nm)", QString())),
      curve_(chart_->addGraph()) {
    curve_->setPen(QPen(QColor(235, 235, 235), 1.5));
    curve_->setBrush(SpectralBrush());
    chart_->xAxis->setRange(kFirstNm, kLastNm);
    chart_->yAxis->setRange(0.0, 1.0);
}

void SpectrumChart::Show(const SpectrumBlock& spectrum, bool absolute) {
    QVector<double> nm, value;
    for (int w = kFirstNm; w <= kLastNm; ++w) {
        nm.push_back(w);
        value.push_back(SpectrumValueAt(spectrum, w));
    }
    const double highest = *std::max_element(value.begin(), value.end());
    if (!absolute && highest > 0.0)
        for (double& v : value) v /= highest;
    curve_->setData(nm, value, true);
    const double top = absolute ? highest : 1.0;
    chart_->yAxis->setRange(0.0, top > 0.0 ? top * 1.05 : 1.0);
    chart_->yAxis->setLabel(absolute ? "mW/(m²·nm)" : "relative");
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

void SpectrumChart::Clear() {
    curve_->data()->clear();
    chart_->yAxis->setLabel(QString());
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

int SpectrumChart::points() const { return curve_->dataCount(); }

double SpectrumChart::peak() const {
    bool found = false;
    const QCPRange values = curve_->getValueRange(found);
    return found ? values.upper : 0.0;
}

}  // namespace quavix
