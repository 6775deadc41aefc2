/// @brief Wheel and rectangle zoom on a chart, double-click back to the ranges the program chose.
#include "workspace/chart_zoom.h"

namespace quavix {

ChartZoom::ChartZoom(QCustomPlot& chart) : QObject(&chart), chart_(chart) {
    chart_.setInteraction(QCP::iRangeZoom, true);
    chart_.setSelectionRectMode(QCP::srmZoom);
    chart_.selectionRect()->setPen(QPen(Qt::white, 1, Qt::DashLine));
    chart_.axisRect()->setRangeZoom(Qt::Horizontal);
    homeX_ = chart_.xAxis->range();
    homeY_ = chart_.yAxis->range();
    // Any change of range that the program did not make is the user's.
    for (QCPAxis* axis : {chart_.xAxis, chart_.yAxis})
        connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] {
            if (!fitting_) zoomed_ = true;
        });
    connect(&chart_, &QCustomPlot::mouseWheel, this, [this](QWheelEvent* event) {
        chart_.axisRect()->setRangeZoom(event->modifiers() & Qt::ControlModifier ? Qt::Vertical : Qt::Horizontal);
    });
    connect(&chart_, &QCustomPlot::mouseDoubleClick, this, [this] {
        Reset();
        chart_.replot(QCustomPlot::rpQueuedReplot);
    });
}

void ChartZoom::Refit(const std::function<void()>& fit) {
    const QCPRange x = chart_.xAxis->range();
    const QCPRange y = chart_.yAxis->range();
    fitting_ = true;
    fit();
    homeX_ = chart_.xAxis->range();
    homeY_ = chart_.yAxis->range();
    if (zoomed_) {
        chart_.xAxis->setRange(x);
        chart_.yAxis->setRange(y);
    }
    fitting_ = false;
}

void ChartZoom::Reset() {
    fitting_ = true;
    chart_.xAxis->setRange(homeX_);
    chart_.yAxis->setRange(homeY_);
    fitting_ = false;
    zoomed_ = false;
}

}  // namespace quavix
