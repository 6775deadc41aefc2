/// @brief The workspace's charts as pictures of the report pages.
#include "reports/chart_pictures.h"

#include "reports/colour_report_page.h"
#include "reports/report_picture_folder.h"

#include <qcustomplot.h>

namespace quavix {

namespace {

// Renders the flicker and colour charts to RGB888 images, keyed by picture name and sized to their
// places on the report pages. Each chart is laid out at its place's size divided by kScale and
// drawn at kScale pixels per unit. A place 1070 wide thus gets a 535-wide layout filling 1070
// pixels, which keeps the screen's proportions of fonts and lines.
constexpr double kScale = 2.0;

QImage Picture(QCustomPlot* chart, const QRect& place) {
    const QImage picture = chart->toPixmap(qRound(place.width() / kScale), qRound(place.height() / kScale), kScale)
                               .toImage()
                               .convertToFormat(QImage::Format_RGB888);
    // A diagram that keeps its scale laid itself out for the picture: the screen's layout again.
    chart->replot(QCustomPlot::rpQueuedReplot);
    return picture;
}

}  // namespace

ReportPictures ChartPictures(const FlickerCharts& charts) {
    // The keys are the file names that ReportExport saves these pictures under.
    return {{kTimeWaveChartFile, Picture(charts.timeWaveChart(), ReportPage::PictureRect(kTimeWaveChartFile))},
            {kSpectrumChartFile, Picture(charts.spectrumChart(), ReportPage::PictureRect(kSpectrumChartFile))},
            {kJeitaChartFile, Picture(charts.jeitaChart(), ReportPage::PictureRect(kJeitaChartFile))}};
}

ReportPictures ColourChartPictures(const ColourCharts& charts) {
    ReportPictures pictures;
    // Each name is also the key that ColourReportPage::PictureRect looks up, so it must match an
    // entry of the page's placements.
    for (const auto& [name, chart] : {std::pair{kColourSpectrumChart, charts.spectrum().chart()},
                                      {kChromaticityChart, charts.chromaticity().chart()},
                                      {kCriChart, charts.criBars().chart()},
                                      {kTm30VectorChart, charts.vectorGraphic().chart()},
                                      {kTm30FidelityChart, charts.fidelityBars().chart()}})
        pictures[name] = Picture(chart, ColourReportPage::PictureRect(name));
    return pictures;
}

}  // namespace quavix
