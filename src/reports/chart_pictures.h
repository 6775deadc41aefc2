/// @brief The workspace's charts as pictures of the report pages.
#pragma once

#include "reports/report_page.h"
#include "workspace/colour_charts.h"
#include "workspace/flicker_charts.h"

namespace quavix {

/// The time wave, the spectrum and the JEITA chart by their file names, each drawn at twice its
/// screen scale to the size of its place on the page, so the page needs no stretching. A hidden
/// chart is drawn with its last contents.
ReportPictures ChartPictures(const FlickerCharts& charts);

/// The colour report's five charts by their names, drawn the same way.
ReportPictures ColourChartPictures(const ColourCharts& charts);

}  // namespace quavix
