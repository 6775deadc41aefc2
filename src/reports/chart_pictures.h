/// @brief The workspace's three charts as pictures of the report page.
#pragma once

#include "reports/report_page.h"
#include "workspace/flicker_charts.h"

namespace quavix {

/// The time wave, the spectrum and the JEITA chart by their file names, each drawn at twice its
/// screen scale to the size of its place on the page, so the page needs no stretching. A hidden
/// chart is drawn with its last contents.
ReportPictures ChartPictures(const FlickerCharts& charts);

}  // namespace quavix
