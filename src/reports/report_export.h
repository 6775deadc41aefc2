/// @brief The report export: the charts into the picture folder, the information form, the preview.
#pragma once

#include "analysis/current_measurement.h"
#include "compliance/assessment.h"
#include "reports/report_forms.h"
#include "reports/report_picture_folder.h"
#include "ui/prompter.h"

#include <memory>
#include <optional>

class QWidget;

namespace quavix {

class FlickerWorkspace;

/// Runs on the user-interface thread, with the workspace's measurement and charts. The forms are
/// made once and reused, so the user's texts stay between reports; they are the export's, and it
/// must go before their `parent` does.
class ReportExport {
public:
    ReportExport(FlickerWorkspace& workspace, Prompter& prompter, ReportPictureFolder folder, QWidget* parent);

    /// The export buttons: takes a copy of the measurement on show (with its PstLM and verdicts),
    /// writes the three charts into the picture folder and shows the information form (not
    /// modal). Without a measurement it says so and does nothing else.
    void Export();
    /// The form's "OK": composes the page from the folder's pictures and the measurement copied at
    /// the export, and shows the preview, then hides the form; when a picture cannot be had, says
    /// which and leaves the form open.
    void Compose();

    ReportInformationForm& form() { return forms_.form(); }
    ReportPreview& preview() { return forms_.preview(); }
    const ReportPictureFolder& folder() const { return folder_; }

private:
    struct Snapshot {
        std::unique_ptr<CurrentMeasurement> measurement;
        std::optional<double> pstLM;
        Assessment assessment;
    };

    FlickerWorkspace& workspace_;
    Prompter& prompter_;
    ReportPictureFolder folder_;
    ReportForms forms_;
    std::optional<Snapshot> snapshot_;
};

}  // namespace quavix
