/// @brief The workspace's three charts as pictures of the report page.
#include "reports/chart_pictures.h"

#include "reports/report_picture_folder.h"

#include <qcustomplot.h>

namespace quavix {

namespace {

constexpr double kScale = 2.0;

QImage Picture(QCustomPlot* chart, const QString& file) {
    const QSize size = ReportPage::PictureRect(file).size();
    return chart->toPixmap(qRound(size.width() / kScale), qRound(size.height() / kScale), kScale)
        .toImage()
        .convertToFormat(QImage::Format_RGB888);
}

}  // namespace

ReportPictures ChartPictures(const FlickerCharts& charts) {
    return {{kTimeWaveChartFile, Picture(charts.timeWaveChart(), kTimeWaveChartFile)},
            {kSpectrumChartFile, Picture(charts.spectrumChart(), kSpectrumChartFile)},
            {kJeitaChartFile, Picture(charts.jeitaChart(), kJeitaChartFile)}};
}

}  // namespace quavix
