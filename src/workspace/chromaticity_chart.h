/// @brief The chromaticity diagram: CIE 1931 xy or CIE 1976 u′v′, with the spectral locus, the
/// Planckian locus and its temperature marks, and the measured point.
#pragma once

#include "colour/tristimulus.h"

#include <QPointF>

#include <optional>
#include <vector>

class QCPCurve;
class QCPGraph;
class QCPItemPixmap;
class QCPItemText;
class QCustomPlot;
class QWidget;

namespace quavix {

class ChromaticityChart {
public:
    enum class Plane { kXy, kUvPrime };

    explicit ChromaticityChart(QWidget* parent);

    QCustomPlot* chart() const { return chart_; }

    /// Redraws everything in `plane`; the point shown stays.
    void SetPlane(Plane plane);
    Plane plane() const { return plane_; }
    /// The measured light's x, y; none takes the point away.
    void Show(std::optional<Chromaticity> xy);
    /// Where the point stands in the plane on show; none when there is none.
    std::optional<QPointF> point() const;

private:
    QPointF InPlane(const Chromaticity& xy) const;
    void DrawLoci();

    QCustomPlot* chart_;
    Plane plane_ = Plane::kXy;
    std::optional<Chromaticity> shown_;
    QCPItemPixmap* colours_;
    QCPCurve* spectralLocus_;
    QCPCurve* planckianLocus_;
    std::vector<QCPCurve*> marks_;
    std::vector<QCPItemText*> markLabels_;
    QCPGraph* point_;
};

}  // namespace quavix
