/// @brief The trend of the series: percent flicker, SVM and PstLM against time, or against the
/// row when the rows carry labels.
#include "workspace/trend_chart.h"

#include "workspace/chart_zoom.h"
#include "workspace/flicker_charts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTimer>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace quavix {

namespace {

const QColor kPercentFlicker(0, 200, 255);
const QColor kSvm(255, 210, 0);
const QColor kPstLM(255, 90, 200);
const QColor kLegendGround(59, 59, 59, 210);

constexpr std::size_t kPercentFlickerFigure = 5;
constexpr std::size_t kSvmFigure = 13;
// Up to this many rows in view, each is marked with a dot; beyond, the line alone shows them (a
// thousand dots would cost a step more than everything else together).
constexpr int kMarkedRows = 60;
constexpr int kWindowStep = 50;  // rows by which the view of a long series moves on
static_assert(kFlickerFigures[kPercentFlickerFigure].key == "percentFlicker");
static_assert(kFlickerFigures[kSvmFigure].key == "svm");

// A label longer than this is shortened with "…" on the axis (the table has it whole).
constexpr int kLongestLabelPixels = 110;
constexpr int kLabelGapPixels = 8;

QCPGraph* AddTrend(QCustomPlot* chart, QCPAxis* valueAxis, const QColor& colour, const QString& name) {
    QCPGraph* graph = chart->addGraph(chart->xAxis, valueAxis);
    graph->setName(name);
    graph->setPen(QPen(colour));
    graph->setAdaptiveSampling(true);
    return graph;
}

// The end of a range that grows, rounded up to the next half step of its leading digit (12 → 15,
// 37 → 40, 380 → 400) or to a multiple of `least` where that is coarser: the axes change at one
// row in five or fifty as the series grows, not at every row.
double RoundedUp(double x, double least) {
    if (!(x > 0)) return least > 0 ? least : 1.0;
    const double step = std::max(std::pow(10.0, std::floor(std::log10(x))) / 2, least);
    return std::ceil(x / step) * step;
}

}  // namespace

// Ticks at whole rows, as many as the labels' room allows: every row while the longest label fits
// into the room of one row, else every second, third... row, from the first. A row without a
// label is named by its number.
class RowLabelTicker final : public QCPAxisTicker {
public:
    RowLabelTicker(const SeriesTable& table, const QCPAxis& axis) : table_(table), axis_(axis) {
        setTickOrigin(1.0);  // the first row is always named
        Forget();
    }

    /// Makes room for row `i`'s label. Rows come in runs of one label (a step of a sweep): a run
    /// is measured at its first row.
    void Note(std::size_t i) {
        const std::string& label = table_.row(i).label;
        if (!label.empty() && label == noted_) return;
        noted_ = label;
        widest_ = std::max(widest_, Metrics().horizontalAdvance(Label(i)));
    }
    void Forget() {
        widest_ = Metrics().horizontalAdvance("0000");
        noted_.clear();
    }

protected:
    double getTickStep(const QCPRange& range) override {
        const double pixelsPerRow = axis_.axisRect()->width() / std::max(range.size(), 1.0);
        return std::max(1.0, std::ceil((widest_ + kLabelGapPixels) / std::max(pixelsPerRow, 1e-9)));
    }
    int getSubTickCount(double) override { return 0; }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        const double row = std::round(tick);
        if (row < 1 || row > static_cast<double>(table_.size())) return QString();
        return Label(static_cast<std::size_t>(row) - 1);
    }

private:
    QFontMetrics Metrics() const { return QFontMetrics(axis_.tickLabelFont()); }
    QString Label(std::size_t i) const {
        const std::string& label = table_.row(i).label;
        if (label.empty()) return QString::number(i + 1);
        return Metrics().elidedText(QString::fromStdString(label), Qt::ElideRight, kLongestLabelPixels);
    }

    const SeriesTable& table_;
    const QCPAxis& axis_;
    int widest_ = 0;
    std::string noted_;  // the label of the row noted last
};

double TrendChart::RunningTop::From(const QCPGraph& graph, double key) {
    const QCPGraphDataContainer& data = *graph.data();
    if (counted_ < 0 || key != from_ || data.size() < counted_) {
        from_ = key;
        top_ = 0;
        counted_ = static_cast<int>(data.findBegin(key, false) - data.constBegin());
    }
    for (; counted_ < data.size(); ++counted_) {
        top_ = std::max(top_, (data.constBegin() + counted_)->value);  // a NaN (no value) leaves it
    }
    return top_;
}

// The time since the first row ("00:01:30"), at as many ticks as the axis has room for: labels
// never run into each other, however narrow the chart.
class ClockTicker final : public QCPAxisTickerTime {
public:
    explicit ClockTicker(const QCPAxis& axis) : axis_(axis) { setTimeFormat("%h:%m:%s"); }

protected:
    double getTickStep(const QCPRange& range) override {
        const int label = QFontMetrics(axis_.tickLabelFont()).horizontalAdvance("00:00:00") + kLabelGapPixels;
        // The clock's steps (5 s, 10 s, 15 s...) are taken to the nearest: up to a half more ticks.
        setTickCount(std::max(1, static_cast<int>(axis_.axisRect()->width() / (1.5 * label))));
        return QCPAxisTickerTime::getTickStep(range);
    }

private:
    const QCPAxis& axis_;
};

TrendChart::TrendChart(const SeriesTable& table, QWidget* parent)
    : QObject(parent),
      table_(table),
      chart_(MakeChart(parent, QString(), "Percent flicker (%)", QString())),
      percentFlicker_(AddTrend(chart_, chart_->yAxis, kPercentFlicker, "Percent flicker")),
      svm_(AddTrend(chart_, chart_->yAxis2, kSvm, "SVM")),
      pstLM_(AddTrend(chart_, chart_->yAxis2, kPstLM, "PstLM")) {
    chart_->setObjectName("trendChart");
    // Drawn at every row. The graphs have a layer with a paint buffer of its own, which is all a
    // row redraws while the axes stay; the rest shares one buffer (the overlay layer, which would
    // have another, is empty). The chart covers its area: nothing behind it is painted with it.
    chart_->setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    chart_->layer("overlay")->setMode(QCPLayer::lmLogical);
    chart_->setAttribute(Qt::WA_OpaquePaintEvent);
    chart_->addLayer("graphs", chart_->layer("main"), QCustomPlot::limAbove);
    graphs_ = chart_->layer("graphs");
    graphs_->setMode(QCPLayer::lmBuffered);
    for (QCPGraph* graph : {percentFlicker_, svm_, pstLM_}) graph->setLayer(graphs_);
    chart_->setToolTip("Percent flicker (left axis), SVM and PstLM (right axis) of every row of the series: "
                       "against time, or against the rows when they carry labels.\nWheel: zoom. Drag: zoom into "
                       "a rectangle. Double-click: the last rows again.");
    chart_->yAxis2->setVisible(true);
    chart_->yAxis2->setLabel("SVM, PstLM");
    pstLM_->setLineStyle(QCPGraph::lsNone);  // a point for each row that has one
    pstLM_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, kPstLM, 5));
    pstLM_->removeFromLegend();              // until the first
    chart_->legend->setVisible(true);
    chart_->legend->setBrush(kLegendGround);
    chart_->legend->setTextColor(Qt::white);
    chart_->legend->setBorderPen(QPen(Qt::gray));
    QFont small = chart_->legend->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    chart_->legend->setFont(small);
    chart_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignLeft | Qt::AlignTop);
    rowTicker_ = QSharedPointer<RowLabelTicker>::create(table_, *chart_->xAxis);
    UseRowAxis(false);
    zoom_ = new ChartZoom(*chart_);
    chart_->installEventFilter(this);
}

void TrendChart::UseRowAxis(bool byRow) {
    byRow_ = byRow;
    if (byRow) {
        chart_->xAxis->setTicker(rowTicker_);
        chart_->xAxis->setLabel("Row");
        return;
    }
    chart_->xAxis->setTicker(QSharedPointer<ClockTicker>::create(*chart_->xAxis));
    chart_->xAxis->setLabel("Time since the first row (h:mm:ss)");
}

void TrendChart::AddPoints(std::size_t i) {
    const SeriesRow& row = table_.row(i);
    const double key = byRow_ ? static_cast<double>(i + 1) : row.elapsedSeconds.value_or(0.0);
    percentFlicker_->addData(key, 100.0 * row.figures[kPercentFlickerFigure]);
    svm_->addData(key, row.figures[kSvmFigure]);
    if (!row.pstLM) return;
    if (pstLM_->dataCount() == 0) pstLM_->addToLegend();
    pstLM_->addData(key, *row.pstLM);
}

void TrendChart::RowAppended() {
    const std::size_t last = table_.size() - 1;
    rowTicker_->Note(last);
    const bool switched = table_.labelled() && !byRow_;
    const int legendItems = chart_->legend->itemCount();
    if (switched) {
        UseRowAxis(true);
        Rebuild();
    } else {
        AddPoints(last);
    }
    const bool rangesChanged = Refit();
    // While the axes and the legend stay as they were, only the graphs' own layer is drawn again.
    if (switched || rangesChanged || legendItems != chart_->legend->itemCount())
        Replot();
    else
        ReplotGraphs();
}

void TrendChart::Rebuild() {
    for (QCPGraph* graph : {percentFlicker_, svm_, pstLM_}) graph->data()->clear();
    for (RunningTop* top : {&flickerTop_, &svmTop_, &pstLMTop_}) top->Forget();
    for (std::size_t i = 0; i < table_.size(); ++i) AddPoints(i);
    zoom_->Reset();  // a view in seconds means nothing in rows
}

void TrendChart::Cleared() {
    for (QCPGraph* graph : {percentFlicker_, svm_, pstLM_}) graph->data()->clear();
    for (RunningTop* top : {&flickerTop_, &svmTop_, &pstLMTop_}) top->Forget();
    pstLM_->removeFromLegend();
    rowTicker_->Forget();
    UseRowAxis(false);
    zoom_->Reset();
    Refit();
    Replot();
}

bool TrendChart::Refit() {
    const QCPRange keysBefore = chart_->xAxis->range();
    const QCPRange flickerBefore = chart_->yAxis->range();
    const QCPRange svmBefore = chart_->yAxis2->range();
    const bool markedBefore = marked_;
    zoom_->Refit([this] {
        const int count = percentFlicker_->dataCount();
        if (count == 0) {
            chart_->xAxis->setRange(byRow_ ? 0.5 : 0, byRow_ ? 10.5 : 60);
            chart_->yAxis->setRange(0, 1);
            chart_->yAxis2->setRange(0, 1);
            return;
        }
        // The view holds the last rows, from kShownRows to kShownRows plus a step of kWindowStep,
        // and moves on by that step; it ends a little beyond the newest row.
        const int first = count <= static_cast<int>(kShownRows)
                              ? 0
                              : (count - static_cast<int>(kShownRows)) / kWindowStep * kWindowStep;
        const auto data = percentFlicker_->data();
        const double start = data->at(first)->key;
        const double newest = data->at(count - 1)->key;
        QCPRange keys;
        if (byRow_) {  // to whole rows only: the few steps of a sweep keep the room for their labels
            keys = QCPRange(start - 0.5, start - 1 + RoundedUp(newest - start + 1, 1) + 0.5);
        } else {
            const double span = RoundedUp(1.02 * (newest - start), 5);
            keys = QCPRange(start - 0.02 * span, start + span);
        }
        chart_->xAxis->setRange(keys);
        marked_ = count - first <= kMarkedRows;
        const double flicker = flickerTop_.From(*percentFlicker_, keys.lower);
        const double svmOrPst = std::max(svmTop_.From(*svm_, keys.lower), pstLMTop_.From(*pstLM_, keys.lower));
        chart_->yAxis->setRange(0, RoundedUp(1.1 * flicker, 0));
        chart_->yAxis2->setRange(0, RoundedUp(1.1 * svmOrPst, 0));
    });
    if (marked_ != markedBefore)
        for (QCPGraph* graph : {percentFlicker_, svm_})
            graph->setScatterStyle(marked_ ? QCPScatterStyle(QCPScatterStyle::ssDisc, graph->pen().color(), 4)
                                           : QCPScatterStyle(QCPScatterStyle::ssNone));
    return chart_->xAxis->range() != keysBefore || chart_->yAxis->range() != flickerBefore ||
           chart_->yAxis2->range() != svmBefore || marked_ != markedBefore;
}

void TrendChart::Replot() {
    stale_ = !chart_->isVisible();
    if (!stale_) chart_->replot(QCustomPlot::rpQueuedReplot);
}

void TrendChart::ReplotGraphs() {
    // Queued like the whole chart's replot: rows added together are drawn once, after the step.
    if (graphsQueued_) return;
    graphsQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        graphsQueued_ = false;
        if (stale_ || !chart_->isVisible()) return Replot();
        graphs_->replot();
    });
}

bool TrendChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chart_ && event->type() == QEvent::Show && stale_) Replot();
    return QObject::eventFilter(watched, event);
}

}  // namespace quavix
