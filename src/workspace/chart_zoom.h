/// @brief Wheel and rectangle zoom on a chart, double-click back to the ranges the program chose.
#pragma once

#include <QObject>

#include <qcustomplot.h>

#include <functional>

namespace quavix {

/// The wheel zooms the frequency or time axis (with Ctrl held, the level axis) around the
/// pointer; dragging a rectangle zooms into it. Once the user has zoomed, the view stays where it
/// is while new measurements are drawn (the program's own fitting goes to the home ranges only);
/// a double-click goes back to the home ranges. Runs on the user-interface thread.
class ChartZoom : public QObject {
public:
    explicit ChartZoom(QCustomPlot& chart);

    /// Runs `fit`, which sets the axes' ranges the program wants; those become the home ranges,
    /// and the user's view is put back over them when the user has zoomed.
    void Refit(const std::function<void()>& fit);
    /// Goes back to the home ranges.
    void Reset();
    bool zoomed() const { return zoomed_; }

private:
    QCustomPlot& chart_;
    QCPRange homeX_;
    QCPRange homeY_;
    bool fitting_ = false;
    bool zoomed_ = false;
};

}  // namespace quavix
