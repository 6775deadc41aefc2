/// @brief The colour report of quavix-cli colour --report.
#include "colour_report.h"

#include "report_output.h"
#include "reports/chart_pictures.h"
#include "reports/colour_report_page.h"

namespace quavix::cli {

// Both calls are made only for the CliError they may throw. The information is read again in
// WriteColourReport. Dereferencing --report's value relies on the caller calling this only when
// --report was given.
void CheckColourReportOptions(const Arguments& args) {
    CheckReportFileName(*args.Value("--report"), "--report");
    ReportInformationOf(args);
}

void WriteColourReport(const ColourReading& reading, const Arguments& args) {
    const ReportInformation information = ReportInformationOf(args);
    const ReportApplication application;
    ColourCharts charts;
    charts.Show(reading);
    ReportPictures pictures = ColourChartPictures(charts);
    AddArtwork(pictures);
    WriteReport(ColourReportPage({information, reading}, pictures), *args.Value("--report"));
}

}  // namespace quavix::cli
