/// @brief The "Export Information" form: who inspected what, the contact lines and a memo.
#pragma once

#include "reports/report_information.h"

#include <QDialog>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quavix {

/// One form for the program's run: it is hidden, not destroyed, so the texts of one report are
/// offered again for the next. "OK" also stores them in the user's settings, from which the next
/// run of the program fills the form. The date is the day the form was made.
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

private:
    /// The one-line fields with the keys they are stored under.
    std::vector<std::pair<QString, QLineEdit*>> Fields() const;
    void Remember() const;
};

}  // namespace quavix
