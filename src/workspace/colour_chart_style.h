/// @brief What the colour charts share: the dark look of the workspace's charts, colours from
/// the colour library, and diagrams kept at one scale on both axes.
#pragma once

#include "colour/display_colours.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QCustomPlot;
class QWidget;

namespace quavix {

/// A chart on the workspace's dark background with light axes, titled below and on the left.
QCustomPlot* MakeColourChart(QWidget* parent, const QString& objectName, const QString& bottomTitle,
                             const QString& leftTitle);

QColor ToQColor(const Srgb& colour, int alpha = 255);

/// Keeps `extent` (in plot coordinates) in view with one unit as long on both axes, whatever the
/// chart's shape: after every layout the longer side's range is widened, around the extent when
/// `centred`, else beyond its right or upper edge (the axes start where the extent does).
void KeepEqualScale(QCustomPlot* chart, const QRectF& extent, bool centred);

}  // namespace quavix
