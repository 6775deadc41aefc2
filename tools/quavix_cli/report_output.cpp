/// @brief What the commands that write a report share: the information fields of --info, Qt
/// without a display, the artwork of the picture folder and the file.
#include "report_output.h"

#include "cli_error.h"
#include "reports/report_file.h"
#include "reports/report_picture_folder.h"

#include <QDate>

#include <cstdlib>
#include <map>

namespace quavix::cli {

void CheckReportFileName(const std::string& out, const std::string& option) {
    if (ReportFileName(QString::fromStdString(out)).toStdString() != out)
        throw CliError{kExitUsage, option + " needs FILE.pdf, FILE.bmp or FILE.png"};
}

ReportInformation ReportInformationOf(const Arguments& args) {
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

ReportApplication::ReportApplication() {
    // The charts are widgets: without a display they are drawn on the offscreen platform.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application_ = std::make_unique<QApplication>(argc_, argv_);
}

void AddArtwork(ReportPictures& pictures) {
    const ReportPictureFolder folder(ReportPictureFolder::DefaultPath());
    QString error;
    if (!folder.Prepare(error) || !folder.LoadAll(kArtworkFiles, pictures, error))
        throw CliError{kExitFailure, error.toStdString()};
}

void WriteReport(const ReportSheet& page, const std::string& out) {
    if (const auto failure = SaveReportFile(page, QString::fromStdString(out)))
        throw CliError{kExitFailure, failure->toStdString()};
}

}  // namespace quavix::cli
