/// @brief The "Export Information" form: who inspected what, the contact lines and a memo.
#pragma once

#include "reports/report_information.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quavix {

/// One form for the program's run: it is hidden, not destroyed, so the texts of one report are
/// offered again for the next. The date is the day the form was made.
class ReportInformationForm : public QDialog {
public:
    explicit ReportInformationForm(QWidget* parent = nullptr);

    ReportInformation information() const;

    QLabel* dateLabel;
    QLineEdit* inspectorEdit;
    QLineEdit* lightSourceEdit;
    QLineEdit* companyEdit;
    QLineEdit* webAddressEdit;
    QLineEdit* phoneEdit;
    QLineEdit* mailEdit;
    QPlainTextEdit* memoEdit;
    QPushButton* okButton;
};

}  // namespace quavix
