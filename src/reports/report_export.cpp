/// @brief The report export: the charts into the picture folder, the information form, the preview.
#include "reports/report_export.h"

#include "reports/chart_pictures.h"
#include "reports/report_information_form.h"
#include "workspace/flicker_workspace.h"

namespace quavix {

namespace {

const QString kNoMeasurement = "No measurement to report.";

}  // namespace

ReportExport::ReportExport(FlickerWorkspace& workspace, Prompter& prompter, ReportPictureFolder folder, QWidget* parent)
    : workspace_(workspace),
      prompter_(prompter),
      folder_(std::move(folder)),
      forms_(prompter, parent, [this] { Compose(); }) {}

void ReportExport::Export() {
    // The charts go to the folder now and the figures are composed later, when the form's OK is
    // pressed: in between, a capture may replace the measurement on show. The page is made of
    // this one measurement, whatever happens meanwhile.
    if (!workspace_.tank().measured()) return prompter_.ShowRefusal(kNoMeasurement);
    auto measurement = workspace_.tank().Snapshot();
    if (!measurement) return prompter_.ShowError("No memory to hold the measurement for the report.");
    snapshot_ = Snapshot{std::move(measurement), workspace_.shownPstLM(), workspace_.shownAssessment()};
    QString error;
    if (!folder_.Prepare(error)) return prompter_.ShowError(error);
    for (const auto& [file, picture] : ChartPictures(workspace_.charts()))
        if (!picture.save(folder_.FilePath(file), "BMP"))
            return prompter_.ShowError(QString("Cannot write file \"%1\".").arg(folder_.FilePath(file)));
    forms_.AskInformation();
}

void ReportExport::Compose() {
    if (!snapshot_) return prompter_.ShowRefusal(kNoMeasurement);
    ReportPictures pictures;
    QString error;
    if (!folder_.LoadAll(kArtworkFiles + QStringList{kTimeWaveChartFile, kSpectrumChartFile, kJeitaChartFile}, pictures,
                         error))
        return prompter_.ShowError(error);
    const ReportSources sources{forms_.form().information(), *snapshot_->measurement, snapshot_->pstLM,
                                snapshot_->assessment};
    forms_.Preview(ReportPage(sources, pictures));
}

}  // namespace quavix
