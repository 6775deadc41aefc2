/// @brief The spectrum of a colour reading from 380 to 780 nm, the area under it in the spectral
/// colours.
#pragma once

#include "colorimetry/spectral_result.h"

class QCPGraph;
class QCustomPlot;
class QWidget;

namespace quavix {

class SpectrumChart {
public:
    explicit SpectrumChart(QWidget* parent);

    QCustomPlot* chart() const { return chart_; }

    /// The spectrum at every nanometre: a meter's in mW/(m²·nm), a file's relative to its peak.
    void Show(const SpectrumBlock& spectrum, bool absolute);
    void Clear();
    /// The points drawn and the highest value (after scaling).
    int points() const;
    double peak() const;

private:
    QCustomPlot* chart_;
    QCPGraph* curve_;
};

}  // namespace quavix
