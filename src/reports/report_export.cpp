/// @brief The report export: the charts into the picture folder, the information form, the preview.
#include "reports/report_export.h"

#include "reports/chart_pictures.h"
#include "reports/report_information_form.h"
#include "reports/report_preview.h"
#include "workspace/flicker_workspace.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quavix {

namespace {

// The measurement on show, or none. The workspace keeps an analyser from its start on, but until
// a capture, a load or a PstLM run has been analysed into it, its spectrum is all zeros and its
// figures are no measurement; a report of them would show a page of zeros as if measured.
const FlickerAnalyser* Measurement(FlickerWorkspace& workspace) {
    const FlickerAnalyser* analyser = workspace.tank().analyser();
    if (!analyser) return nullptr;
    const auto amplitude = analyser->spectrum().amplitude();
    return std::any_of(amplitude.begin(), amplitude.end(), [](float a) { return a != 0.0f; }) ? analyser : nullptr;
}

const QString kNoMeasurement = "No measurement to report.";

}  // namespace

ReportExport::ReportExport(FlickerWorkspace& workspace, Prompter& prompter, ReportPictureFolder folder, QWidget* parent)
    : workspace_(workspace),
      prompter_(prompter),
      folder_(std::move(folder)),
      form_(std::make_unique<ReportInformationForm>(parent)),
      preview_(std::make_unique<ReportPreview>(prompter, parent)) {
    QObject::connect(form_->okButton, &QPushButton::clicked, form_.get(), [this] { Compose(); });
}

ReportExport::~ReportExport() = default;

void ReportExport::Export() {
    if (!Measurement(workspace_)) return prompter_.ShowRefusal(kNoMeasurement);
    QString error;
    if (!folder_.Prepare(error)) return prompter_.ShowError(error);
    for (const auto& [file, picture] : ChartPictures(workspace_.charts()))
        if (!picture.save(folder_.FilePath(file), "BMP"))
            return prompter_.ShowError(QString("Cannot write file \"%1\".").arg(folder_.FilePath(file)));
    form_->show();
    form_->raise();
}

void ReportExport::Compose() {
    // The measurement may have gone since the export (a PstLM start without a meter).
    const FlickerAnalyser* analyser = Measurement(workspace_);
    if (!analyser) return prompter_.ShowRefusal(kNoMeasurement);
    ReportPictures pictures;
    QString error;
    for (const QString& file : kArtworkFiles + QStringList{kTimeWaveChartFile, kSpectrumChartFile, kJeitaChartFile}) {
        auto picture = folder_.Load(file, error);
        if (!picture) return prompter_.ShowError(error);
        pictures[file] = std::move(*picture);
    }
    const auto& device = workspace_.device();
    const ReportSources sources{form_->information(),
                                device ? std::optional<std::string>(device->modelName) : std::nullopt, *analyser,
                                workspace_.pstLmValue->text()};
    preview_->SetPage(ReportPage(sources, std::move(pictures)));
    preview_->show();
    preview_->raise();
    form_->hide();
}

}  // namespace quavix
