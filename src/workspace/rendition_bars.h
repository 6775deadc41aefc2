/// @brief Bars of colour rendition figures, each in its sample's colour with its value above it:
/// the CIE 13.3 special indices R1…R14 and the TM-30 hue bins' fidelity Rf,h.
#pragma once

#include "colour/display_colours.h"

#include <QColor>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class QCPBars;
class QCPItemText;
class QCustomPlot;
class QWidget;

namespace quavix {

class RenditionBars {
public:
    /// Bars named `prefix` 1…n (R1…R14), coloured `colours`.
    RenditionBars(QWidget* parent, const QString& objectName, const QString& prefix, std::span<const Srgb> colours);

    QCustomPlot* chart() const { return chart_; }

    /// The values, faint when they are not meaningful; none empties the chart.
    void Show(std::optional<std::span<const double>> values, bool meaningful = true);

    /// What is drawn: the bars' values (in order) and colours.
    std::vector<double> values() const;
    QColor colour(int bar) const;

private:
    QCustomPlot* chart_;
    std::vector<QCPBars*> bars_;
    std::vector<QCPItemText*> labels_;
    std::vector<QColor> colours_;
};

}  // namespace quavix
