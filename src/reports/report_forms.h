/// @brief The two forms a report goes through: the "Export Information" form, then the preview.
#pragma once

#include "reports/report_sheet.h"
#include "ui/prompter.h"

#include <functional>
#include <memory>

class QWidget;

namespace quavix {

class ReportInformationForm;
class ReportPreview;

/// The forms are made once and reused, so the user's texts stay between reports; they go with
/// this object, which must go before their `parent` does.
class ReportForms {
public:
    /// `compose` runs at the information form's OK.
    ReportForms(Prompter& prompter, QWidget* parent, std::function<void()> compose);
    ~ReportForms();

    /// Shows the information form (not modal).
    void AskInformation();
    /// Shows `page` in the preview, which prints and saves it, and hides the information form.
    void Preview(ReportSheet page);

    ReportInformationForm& form() { return *form_; }
    ReportPreview& preview() { return *preview_; }

private:
    std::unique_ptr<ReportInformationForm> form_;
    std::unique_ptr<ReportPreview> preview_;
};

}  // namespace quavix
