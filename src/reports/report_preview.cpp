/// @brief The "Preview" form: the composed page scaled down, with print and save.
#include "reports/report_preview.h"

#include "reports/report_file.h"
#include "ui/save_target.h"
#include "ui/user_settings.h"

#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

namespace quavix {

ReportPreview::ReportPreview(Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
    setObjectName("reportPreview");
    setWindowTitle("Preview");
    // The page view's 439 x 620 keeps nearly the page's 1754 x 2480 proportions, so ignoring the
    // aspect ratio below barely distorts it.
    setFixedSize(455, 703);
    pageView = new QLabel(this);
    pageView->setGeometry(8, 8, 439, 620);
    pageView->setScaledContents(true);
    printButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), "Print", this);
    printButton->setGeometry(8, 641, 212, 55);
    saveButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), "Save", this);
    saveButton->setGeometry(235, 641, 212, 55);
    // A public function member, so a caller can put something else in place of the modal print
    // dialog.
    choosePrinter = [this](QPrinter& printer) { return QPrintDialog(&printer, this).exec() == QDialog::Accepted; };
    connect(printButton, &QPushButton::clicked, this, [this] { PrintClicked(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { SaveClicked(); });
}

void ReportPreview::SetPage(ReportSheet page) {
    page_ = std::move(page);
    // The page is rendered at full size and then scaled down smoothly; the full-size page is kept
    // in page_ for printing and saving, not the preview image.
    pageView->setPixmap(QPixmap::fromImage(
        page_->Render().scaled(pageView->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void ReportPreview::PrintClicked() {
    // Before the first SetPage there is no page, and the button does nothing.
    if (!page_) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer)) return;
    QPainter painter;
    if (!painter.begin(&printer)) return prompter_.ShowError("The printer could not be started.");
    // The page fills the printable area, whatever its proportions.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.scale(double(area.width()) / ReportSheet::kWidth, double(area.height()) / ReportSheet::kHeight);
    page_->Paint(painter);
    painter.end();
}

void ReportPreview::SaveClicked() {
    if (!page_) return;
    UserSettings settings;
    // The type index and ReportFormat are used interchangeably because ReportFileTypes lists the
    // types in ReportFormat's order.
    const auto target = AskSaveTarget(prompter_, {.title = "Save Report",
                                                  .types = ReportFileTypes(),
                                                  .selectedType = std::size_t(ReportFormat::Pdf),
                                                  .folder = settings.Folder("report")});
    if (!target) return;
    if (const auto error = SaveReportFile(*page_, target->path, ReportFormat(target->type)))
        return prompter_.ShowError(*error);
    // The folder is remembered only after a save that succeeded.
    settings.RememberFolderOf("report", target->path);
}

}  // namespace quavix
