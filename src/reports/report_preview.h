/// @brief The "Preview" form: the composed page scaled down, with print and save.
#pragma once

#include "reports/report_sheet.h"
#include "ui/prompter.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPrinter;
class QPushButton;

namespace quavix {

class ReportPreview : public QDialog {
public:
    explicit ReportPreview(Prompter& prompter, QWidget* parent = nullptr);

    /// Shows `page` (scaled to the preview) and keeps it for printing and saving.
    void SetPage(ReportSheet page);
    /// The page on show; none before the first.
    const std::optional<ReportSheet>& page() const { return page_; }

    /// Asks for a printer; false when the user cancelled. The print dialog by default.
    std::function<bool(QPrinter&)> choosePrinter;

    /// Prints the page over the printer's whole printable area; nothing when cancelled.
    void PrintClicked();
    /// Saves the page in the format of the type chosen in the dialog, with its suffix added unless
    /// the name ends in the suffix of one of the types, which then decides; asks before it
    /// replaces a file.
    void SaveClicked();

    QLabel* pageView;
    QPushButton* printButton;
    QPushButton* saveButton;

private:
    Prompter& prompter_;
    std::optional<ReportSheet> page_;
};

}  // namespace quavix
