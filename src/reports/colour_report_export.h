/// @brief The Colour tab's report: its charts as pictures, the information form, the preview.
#pragma once

#include "reports/report_forms.h"
#include "reports/report_picture_folder.h"
#include "reports/report_sheet.h"
#include "ui/prompter.h"
#include "colour/colour_reading.h"

#include <memory>
#include <optional>

class QWidget;

namespace quavix {

class ColourTab;

/// Runs on the user-interface thread, with the Colour tab's colour and charts. Its forms go
/// before their `parent` does.
class ColourReportExport {
public:
    ColourReportExport(ColourTab& tab, Prompter& prompter, ReportPictureFolder folder, QWidget* parent);

    /// The Report button: takes a copy of the colour on show and pictures of its charts, then
    /// shows the information form (not modal). Without a colour it says so and does nothing else.
    void Export();
    /// The form's "OK": the page of the colour copied at the export, in the preview; when the
    /// artwork cannot be had, says which and leaves the form open.
    void Compose();

    ReportInformationForm& form() { return forms_.form(); }
    ReportPreview& preview() { return forms_.preview(); }

private:
    struct Snapshot {
        ColourReading reading;
        ReportPictures charts;
    };

    ColourTab& tab_;
    Prompter& prompter_;
    ReportPictureFolder folder_;
    ReportForms forms_;
    std::optional<Snapshot> snapshot_;
};

}  // namespace quavix
