/// @brief The "Export Information" form: who inspected what, the contact lines and a memo.
#include "reports/report_information_form.h"

#include "ui/user_settings.h"

#include <QDate>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quavix {

namespace {

// The one style of the six line edits and the memo box: silver text on a black ground.
const QString kEditStyle = "color: silver; background-color: black;";
// The memo's settings key stands apart from Fields() because the memo is a QPlainTextEdit, not a
// QLineEdit, and is read and written with toPlainText and setPlainText.
const QString kMemoKey = "report/memo";

}  // namespace

ReportInformationForm::ReportInformationForm(QWidget* parent) : QDialog(parent) {
    setObjectName("reportInformationForm");
    setWindowTitle("Export Information");
    // The widgets below are placed at fixed pixel positions, so the size must hold them; the OK
    // button, the lowest, ends at y 405 and the fields end at x 371.
    setFixedSize(386, 422);
    // Tahoma where it is installed, else a narrower face than the default so the labels fit.
    QFont font;
    font.setFamilies({"Tahoma", "Liberation Sans"});
    font.setPixelSize(16);
    setFont(font);

    // Labels start at x 17 and are 125 wide by default, ending at 142, just before the fields at x
    // 145; the memo label is narrower because its box starts at x 85.
    auto label = [this](const QString& text, int y, int width = 125) {
        (new QLabel(text, this))->setGeometry(17, y, width, 27);
    };
    label("Date :", 8);
    dateLabel = new QLabel(QDate::currentDate().toString("yyyy/MM/dd"), this);
    dateLabel->setGeometry(145, 8, 226, 27);

    auto edit = [&](const QString& text, int y) {
        label(text, y);
        auto* e = new QLineEdit(this);
        e->setGeometry(145, y, 226, 27);
        e->setStyleSheet(kEditStyle);
        return e;
    };
    inspectorEdit = edit("Inspector :", 45);
    lightSourceEdit = edit("Light source :", 85);
    companyEdit = edit("Company :", 125);
    webAddressEdit = edit("Web URL :", 165);
    phoneEdit = edit("Phone Number :", 205);
    mailEdit = edit("E-Mail: ", 245);
    label("Memo :", 293, 65);
    memoEdit = new QPlainTextEdit(this);
    memoEdit->setGeometry(85, 293, 286, 50);
    memoEdit->setStyleSheet(kEditStyle);
    okButton = new QPushButton("OK", this);
    okButton->setObjectName("reportOkButton");
    okButton->setGeometry(137, 360, 116, 45);

    // The texts of the last report are offered again, also after the program was restarted.
    const UserSettings settings;
    // Fields() reads the edit pointers, so this must follow their creation; loading here and
    // storing in Remember use the same key list, so the two cannot drift apart.
    for (const auto& [key, field] : Fields()) field->setText(settings.Text(key));
    memoEdit->setPlainText(settings.Text(kMemoKey));
    // This connection is made in the constructor, before ReportForms connects its compose callback
    // to the same signal; Qt calls slots in connection order, so the texts are stored before the
    // report is composed.
    connect(okButton, &QPushButton::clicked, this, [this] { Remember(); });
}

std::vector<std::pair<QString, QLineEdit*>> ReportInformationForm::Fields() const {
    return {{"report/inspector", inspectorEdit}, {"report/lightSource", lightSourceEdit},
            {"report/company", companyEdit},     {"report/webAddress", webAddressEdit},
            {"report/phone", phoneEdit},         {"report/mail", mailEdit}};
}

void ReportInformationForm::Remember() const {
    UserSettings settings;
    for (const auto& [key, field] : Fields()) settings.SetText(key, field->text());
    settings.SetText(kMemoKey, memoEdit->toPlainText());
}

ReportInformation ReportInformationForm::information() const {
    // Aggregate initialisation: the order must follow ReportInformation's members (date,
    // inspector, light source, company, web address, phone, mail, memo), or values land in the
    // wrong fields.
    return {dateLabel->text(),    inspectorEdit->text(), lightSourceEdit->text(), companyEdit->text(),
            webAddressEdit->text(), phoneEdit->text(),   mailEdit->text(),        memoEdit->toPlainText()};
}

}  // namespace quavix
