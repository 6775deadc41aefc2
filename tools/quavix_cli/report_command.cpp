/// @brief quavix-cli report: the one-page flicker report of a data file, as PDF, BMP or PNG.
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "data_file_analysis.h"
#include "reports/chart_pictures.h"
#include "reports/report_file.h"
#include "reports/report_picture_folder.h"

#include <QApplication>
#include <QDate>
#include <QWidget>

#include <cstdlib>
#include <map>

namespace quavix::cli {

namespace {

ReportInformation Information(const Arguments& args) {
    ReportInformation info{.date = QDate::currentDate().toString("yyyy/MM/dd")};
    const std::map<std::string, QString*> fields = {
        {"inspector", &info.inspector}, {"source", &info.lightSource}, {"company", &info.company},
        {"web", &info.webAddress},      {"phone", &info.phone},        {"mail", &info.mail},
        {"memo", &info.memo},           {"date", &info.date}};
    for (const std::string& pair : args.Values("--info")) {
        const auto equals = pair.find('=');
        const auto field = equals == std::string::npos ? fields.end() : fields.find(pair.substr(0, equals));
        if (field == fields.end())
            throw CliError{kExitUsage, "--info needs KEY=VALUE with KEY one of inspector, source, company, web, "
                                       "phone, mail, memo, date; got \"" + pair + "\""};
        *field->second = QString::fromStdString(pair.substr(equals + 1));
    }
    // A memo typed on one command line separates its lines with the two characters \n.
    info.memo.replace("\\n", "\n");
    return info;
}

}  // namespace

int RunReport(const std::vector<std::string>& words) {
    const Arguments args(words, {"--out", "--info", "--filter"}, {});
    if (args.positional().size() != 1) throw CliError{kExitUsage, "report needs exactly one DATAFILE"};
    const auto out = args.Value("--out");
    if (!out || ReportFileName(QString::fromStdString(*out)).toStdString() != *out)
        throw CliError{kExitUsage, "report needs --out FILE.pdf, FILE.bmp or FILE.png"};
    const ReportInformation information = Information(args);
    const AnalysedDataFile file = AnalyseDataFile(args.positional()[0], args);

    // The charts are widgets: without a display they are drawn on the offscreen platform.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "quavix-cli";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    const FlickerAnalyser& analyser = *file.measurement.analyser();
    QWidget chartHolder;
    FlickerCharts charts(&chartHolder);
    charts.DrawTimeWave(analyser, file.filterOn, static_cast<int>(analyser.filter().taps()), false);
    charts.DrawSpectrum(analyser, 1, static_cast<int>(analyser.sampleRate() / 2));
    charts.DrawJeita(analyser);
    ReportPictures pictures = ChartPictures(charts);

    const ReportPictureFolder folder(ReportPictureFolder::DefaultPath());
    QString error;
    if (!folder.Prepare(error) || !folder.LoadAll(kArtworkFiles, pictures, error))
        throw CliError{kExitFailure, error.toStdString()};

    const ReportPage page({information, file.measurement, file.pstLM, file.assessment}, pictures);
    if (const auto failure = SaveReportFile(page, QString::fromStdString(*out)))
        throw CliError{kExitFailure, failure->toStdString()};
    return 0;
}

}  // namespace quavix::cli
