/// @brief The two forms a report goes through: the "Export Information" form, then the preview.
#include "reports/report_forms.h"

#include "reports/report_information_form.h"
#include "reports/report_preview.h"

#include <QPushButton>

namespace quavix {

ReportForms::ReportForms(Prompter& prompter, QWidget* parent, std::function<void()> compose)
    : form_(std::make_unique<ReportInformationForm>(parent)), preview_(std::make_unique<ReportPreview>(prompter, parent)) {
    QObject::connect(form_->okButton, &QPushButton::clicked, form_.get(), std::move(compose));
}

ReportForms::~ReportForms() = default;

void ReportForms::AskInformation() {
    form_->show();
    form_->raise();
}

void ReportForms::Preview(ReportSheet page) {
    preview_->SetPage(std::move(page));
    preview_->show();
    preview_->raise();
    form_->hide();
}

}  // namespace quavix
