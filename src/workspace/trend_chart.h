/// @brief The trend of the series: percent flicker, SVM and PstLM against time, or against the
/// row when the rows carry labels.
#pragma once

#include "series/series_table.h"

#include <QObject>
#include <QSharedPointer>

#include <cstddef>

class QCPGraph;
class QCPLayer;
class QCustomPlot;
class QWidget;

namespace quavix {

class ChartZoom;
class RowLabelTicker;

/// Percent flicker on the left axis, SVM and PstLM (the rows that have one) on the right, against
/// the seconds since the first row; once a row carries a label, against the row number, with the
/// labels on the axis as far as they fit. A row joins the graphs' data at their end, and the view
/// shows the last rows (at least kShownRows), so that neither the append nor the redraw grows with
/// the table. The axes grow in steps, ahead of the newest row, so that most rows redraw the graphs
/// alone. The wheel and a dragged rectangle zoom (ChartZoom), a double-click shows the last rows
/// again. Redrawn while it is on the screen only; when it comes back, once. Runs on the
/// user-interface thread.
class TrendChart : public QObject {
public:
    static constexpr std::size_t kShownRows = 500;

    TrendChart(const SeriesTable& table, QWidget* parent);

    QCustomPlot* chart() const { return chart_; }
    /// The table's last row has been appended.
    void RowAppended();
    /// The table has been emptied.
    void Cleared();

    /// Whether the horizontal axis counts rows (the table is labelled) rather than seconds.
    bool byRow() const { return byRow_; }
    const QCPGraph* percentFlicker() const { return percentFlicker_; }
    const QCPGraph* svm() const { return svm_; }
    const QCPGraph* pstLM() const { return pstLM_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The highest value of a graph's points from a key on (0 when there is none): carried on over
    /// the points appended since, while the key stays (a graph's points come in the order of their
    /// keys), so that a row costs the same however many rows are in view.
    class RunningTop {
    public:
        double From(const QCPGraph& graph, double key);
        void Forget() { counted_ = -1; }

    private:
        double from_ = 0;
        int counted_ = -1;  // points looked at, or -1: none yet
        double top_ = 0;
    };

    /// The points of row `i`.
    void AddPoints(std::size_t i);
    /// The graphs again from every row: once, when the horizontal axis changes to rows.
    void Rebuild();
    /// The last rows in view, each value axis from 0 to above the highest point there; true when
    /// an axis or the marks of the rows changed.
    bool Refit();
    /// Everything again, or only the graphs' layer; both queued.
    void Replot();
    void ReplotGraphs();
    void UseRowAxis(bool byRow);

    const SeriesTable& table_;
    QCustomPlot* chart_;
    QCPGraph* percentFlicker_;
    QCPGraph* svm_;
    QCPGraph* pstLM_;
    QCPLayer* graphs_;  // owned by the chart
    ChartZoom* zoom_;                  // owned by the chart
    QSharedPointer<RowLabelTicker> rowTicker_;
    RunningTop flickerTop_;
    RunningTop svmTop_;
    RunningTop pstLMTop_;
    bool byRow_ = false;
    bool stale_ = false;   // a replot was left out while the chart was off the screen
    bool marked_ = false;  // the rows in view are marked with dots
    bool graphsQueued_ = false;
};

}  // namespace quavix
