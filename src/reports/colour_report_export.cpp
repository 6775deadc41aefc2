/// @brief The Colour tab's report: its charts as pictures, the information form, the preview.
#include "reports/colour_report_export.h"

#include "reports/chart_pictures.h"
#include "reports/colour_report_page.h"
#include "reports/report_information_form.h"
#include "workspace/colour_tab.h"

namespace quavix {

namespace {

const QString kNoColour = "No colour measurement to report.";

}  // namespace

ColourReportExport::ColourReportExport(ColourTab& tab, Prompter& prompter, ReportPictureFolder folder, QWidget* parent)
    : tab_(tab),
      prompter_(prompter),
      folder_(std::move(folder)),
      forms_(prompter, parent, [this] { Compose(); }) {}

void ColourReportExport::Export() {
    // The page is made of the colour on show now, whatever the tab shows when OK is pressed.
    if (!tab_.shown()) return prompter_.ShowRefusal(kNoColour);
    QString error;
    if (!folder_.Prepare(error)) return prompter_.ShowError(error);
    snapshot_ = Snapshot{*tab_.shown(), ColourChartPictures(tab_.charts())};
    forms_.AskInformation();
}

void ColourReportExport::Compose() {
    if (!snapshot_) return prompter_.ShowRefusal(kNoColour);
    ReportPictures pictures = snapshot_->charts;
    QString error;
    if (!folder_.LoadAll(kArtworkFiles, pictures, error)) return prompter_.ShowError(error);
    forms_.Preview(ColourReportPage({forms_.form().information(), snapshot_->reading}, pictures));
}

}  // namespace quavix
