/// @brief The TM-30 colour vector graphic: the reference's circle, the test source's polygon
/// through its hue bins, and an arrow per bin from the reference to the test source.
#pragma once

#include "colour/tm30.h"

#include <optional>
#include <vector>

class QCPCurve;
class QCPItemLine;
class QCPItemText;
class QCustomPlot;
class QWidget;

namespace quavix {

class Tm30VectorChart {
public:
    explicit Tm30VectorChart(QWidget* parent);

    QCustomPlot* chart() const { return chart_; }

    /// The graphic of `figures`, with Rf and Rg in its corners; none empties it but for the circle.
    void Show(const std::optional<Tm30Figures>& figures);
    /// The arrows drawn, and the polygon's corners.
    int arrows() const;
    int polygonPoints() const;

private:
    QCustomPlot* chart_;
    QCPCurve* polygon_;
    std::vector<QCPItemLine*> arrows_;
    QCPItemText* fidelity_;
    QCPItemText* gamut_;
};

}  // namespace quavix
