/// @brief The Colour tab's report: its charts as pictures, the information form, the preview.
#include "reports/colour_report_export.h"

#include "reports/chart_pictures.h"
#include "reports/colour_report_page.h"
#include "reports/report_information_form.h"
#include "reports/report_preview.h"
#include "workspace/colour_tab.h"

#include <QPushButton>

namespace quavix {

namespace {

const QString kNoColour = "No colour measurement to report.";

}  // namespace

ColourReportExport::ColourReportExport(ColourTab& tab, Prompter& prompter, ReportPictureFolder folder, QWidget* parent)
    : tab_(tab),
      prompter_(prompter),
      folder_(std::move(folder)),
      form_(std::make_unique<ReportInformationForm>(parent)),
      preview_(std::make_unique<ReportPreview>(prompter, parent)) {
    QObject::connect(form_->okButton, &QPushButton::clicked, form_.get(), [this] { Compose(); });
}

ColourReportExport::~ColourReportExport() = default;

void ColourReportExport::Export() {
    // The page is made of the colour on show now, whatever the tab shows when OK is pressed.
    if (!tab_.shown()) return prompter_.ShowMessage(kNoColour);
    QString error;
    if (!folder_.Prepare(error)) return prompter_.ShowMessage(error);
    snapshot_ = Snapshot{*tab_.shown(), ColourChartPictures(tab_.charts())};
    form_->show();
    form_->raise();
}

void ColourReportExport::Compose() {
    if (!snapshot_) return prompter_.ShowMessage(kNoColour);
    ReportPictures pictures = snapshot_->charts;
    QString error;
    if (!folder_.LoadAll(kArtworkFiles, pictures, error)) return prompter_.ShowMessage(error);
    preview_->SetPage(ColourReportPage({form_->information(), snapshot_->reading}, pictures));
    preview_->show();
    preview_->raise();
    form_->hide();
}

}  // namespace quavix
