/// @brief Bars of colour rendition figures, each in its sample's colour with its value above it:
/// the CIE 13.3 special indices R1…R14 and the TM-30 hue bins' fidelity Rf,h.
#include "workspace/rendition_bars.h"

#include "workspace/colour_chart_style.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace quavix {

namespace {

// Room above 100 for the values' labels; an index below 0 (R9 of many lamps) widens the range.
constexpr double kTop = 115.0;
constexpr int kFaintAlpha = 70;

}  // namespace

RenditionBars::RenditionBars(QWidget* parent, const QString& objectName, const QString& prefix,
                             std::span<const Srgb> colours)
    : chart_(MakeColourChart(parent, objectName, QString(), QString())) {
    auto names = QSharedPointer<QCPAxisTickerText>::create();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        names->addTick(number, prefix + QString::number(number));
        auto* bar = new QCPBars(chart_->xAxis, chart_->yAxis);
        bar->setWidth(0.75);
        bar->setPen(QPen(QColor(20, 20, 20)));
        bars_.push_back(bar);
        colours_.push_back(ToQColor(colours[i]));
        auto* label = new QCPItemText(chart_);
        label->setColor(Qt::white);
        label->setFont(QFont(chart_->font().family(), 7));
        label->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        labels_.push_back(label);
    }
    chart_->xAxis->setTicker(names);
    // Fourteen or sixteen names share the axis: a smaller face keeps them apart.
    chart_->xAxis->setTickLabelFont(QFont(chart_->font().family(), 7));
    chart_->xAxis->setRange(0.4, colours.size() + 0.6);
    chart_->xAxis->grid()->setVisible(false);
    chart_->yAxis->setRange(0.0, kTop);
    Show(std::nullopt);
}

void RenditionBars::Show(std::optional<std::span<const double>> values, bool meaningful) {
    double lowest = 0.0;
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        bars_[i]->data()->clear();
        labels_[i]->setVisible(values.has_value());
        QColor colour = colours_[i];
        if (!meaningful) colour.setAlpha(kFaintAlpha);
        bars_[i]->setBrush(colour);
        if (!values) continue;
        const double value = (*values)[i];
        bars_[i]->addData(static_cast<double>(i + 1), value);
        labels_[i]->setText(QString::number(value, 'f', 0));
        labels_[i]->position->setCoords(static_cast<double>(i + 1), std::max(value, 0.0) + 1.0);
        lowest = std::min(lowest, value);
    }
    chart_->yAxis->setRange(lowest < 0.0 ? 20.0 * std::floor(lowest / 20.0) : 0.0, kTop);
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

std::vector<double> RenditionBars::values() const {
    std::vector<double> shown;
    for (const QCPBars* bar : bars_)
        if (bar->dataCount() > 0) shown.push_back(bar->data()->constBegin()->value);
    return shown;
}

QColor RenditionBars::colour(int bar) const { return bars_[static_cast<std::size_t>(bar)]->brush().color(); }

}  // namespace quavix
