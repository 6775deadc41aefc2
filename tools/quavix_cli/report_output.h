/// @brief What the commands that write a report share: the information fields of --info, Qt
/// without a display, the artwork of the picture folder and the file.
#pragma once

#include "arguments.h"
#include "reports/report_sheet.h"

#include <QApplication>

#include <memory>
#include <string>

namespace quavix::cli {

/// A CliError unless `out` names a PDF, PNG or BMP file; `option` is the option that gave it.
void CheckReportFileName(const std::string& out, const std::string& option);

/// The fields of every --info KEY=VALUE (inspector, source, company, web, phone, mail, memo,
/// date; the date today unless given); a CliError for any other.
ReportInformation ReportInformationOf(const Arguments& args);

/// Qt for drawing charts and pages, on the offscreen platform when there is no display.
class ReportApplication {
public:
    ReportApplication();

private:
    int argc_ = 1;
    char name_[11] = "quavix-cli";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

/// The artwork of the report picture folder ($XDG_DATA_HOME/quavix/ReportImg) added to
/// `pictures`; a CliError when it cannot be had.
void AddArtwork(ReportPictures& pictures);

/// The page written to `out` in the format its name gives; a CliError with the reason when not.
void WriteReport(const ReportSheet& page, const std::string& out);

}  // namespace quavix::cli
