/// @brief The real message boxes and file dialogs.
#include "ui/prompter.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quavix {

void DialogPrompter::ShowMessage(const QString& text) { QMessageBox::information(parent_, QString(), text); }

bool DialogPrompter::AskYesNo(const QString& title, const QString& text) {
    return QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString DialogPrompter::AskOpenFileName(const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, title, QString(), filter);
}

QString DialogPrompter::AskSaveFileName(const QString& title, const QString& filter) {
    return QFileDialog::getSaveFileName(parent_, title, QString(), filter);
}

}  // namespace quavix
