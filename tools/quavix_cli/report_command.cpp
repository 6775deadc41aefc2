/// @brief quavix-cli report: the one-page flicker report of a data file, as PDF, BMP or PNG.
#include "cli_error.h"
#include "commands.h"
#include "data_file_analysis.h"
#include "report_output.h"
#include "reports/chart_pictures.h"

#include <QWidget>

namespace quavix::cli {

// Checks the arguments and the --out name before the data file is analysed, so a bad command line
// fails before any work. It then draws the charts, adds the artwork and writes one page.
int RunReport(const std::vector<std::string>& words) {
    const Arguments args(words, {"--out", "--info", "--filter"}, {});
    if (args.positional().size() != 1) throw CliError{kExitUsage, "report needs exactly one DATAFILE"};
    const auto out = args.Value("--out");
    if (!out) throw CliError{kExitUsage, "report needs --out FILE.pdf, FILE.bmp or FILE.png"};
    CheckReportFileName(*out, "--out");
    const ReportInformation information = ReportInformationOf(args);
    const AnalysedDataFile file = AnalyseDataFile(args.positional()[0], args);

    // Created before any widget, because Qt widgets need an application object to exist. Locals
    // are destroyed in reverse order, so it outlives chartHolder and charts.
    const ReportApplication application;
    const FlickerAnalyser& analyser = *file.measurement.analyser();
    QWidget chartHolder;
    FlickerCharts charts(&chartHolder);
    charts.DrawTimeWave(analyser, file.filterOn, static_cast<int>(analyser.filter().taps()), false);
    // The spectrum runs from 1 Hz to half the sample rate; for example, a rate of 2000 Hz gives an
    // axis up to 1000 Hz.
    charts.DrawSpectrum(analyser, 1, static_cast<int>(analyser.sampleRate() / 2));
    charts.DrawJeita(analyser);
    ReportPictures pictures = ChartPictures(charts);
    AddArtwork(pictures);
    WriteReport(ReportPage({information, file.measurement, file.pstLM, file.assessment}, pictures), *out);
    return 0;
}

}  // namespace quavix::cli
