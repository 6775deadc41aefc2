/// @brief The real message boxes and file dialogs.
#include "ui/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace quavix {

namespace {

// Filters keep the order of `types`, so a filter's index in this list is its type's index;
// AskSaveFile relies on this to turn the chosen filter back into a type.
QStringList Filters(const std::vector<FileType>& types) {
    QStringList filters;
    for (const FileType& type : types) filters << FileFilter(type);
    return filters;
}

}  // namespace

// A box asked for while another dialog is modal is parented to that dialog and so shows above it.
// With no modal dialog and parent_ null, the box has no parent.
QWidget* DialogPrompter::Parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return parent_;
}

void DialogPrompter::Tell(Kind kind, const QString& text) {
    const QMessageBox::Icon icon = kind == Kind::Error     ? QMessageBox::Critical
                                   : kind == Kind::Refusal ? QMessageBox::Warning
                                                           : QMessageBox::Information;
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, Parent());
    box.exec();
}

void DialogPrompter::ShowInformation(const QString& title, const QString& richText) {
    QMessageBox::about(Parent(), title, richText);
}

bool DialogPrompter::AskYesNo(const QString& title, const QString& text) {
    return QMessageBox::question(Parent(), title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The box starts with no buttons so only Replace and Cancel appear, with Cancel as the default.
// Any way of closing other than clicking Replace returns false.
bool DialogPrompter::AskReplace(const QString& path) {
    const QFileInfo file(path);
    QMessageBox box(QMessageBox::Warning, "Replace File?",
                    QString("A file named \u201c%1\u201d already exists in \u201c%2\u201d. Replace it?")
                        .arg(file.fileName(), file.absolutePath()),
                    QMessageBox::NoButton, Parent());
    QPushButton* replace = box.addButton("Replace", QMessageBox::DestructiveRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == replace;
}

// ";;" is the separator QFileDialog expects between filters. Cancelling gives an empty string.
QString DialogPrompter::AskOpenFile(const OpenQuestion& question) {
    return QFileDialog::getOpenFileName(Parent(), question.title, question.folder, Filters(question.types).join(";;"));
}

SaveAnswer DialogPrompter::AskSaveFile(const SaveQuestion& question) {
    QFileDialog dialog(Parent(), question.title, question.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The caller asks about the final name, suffix added; the dialog would ask about the typed one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = Filters(question.types);
    dialog.setNameFilters(filters);
    // The suffix follows the chosen type, so the name the dialog shows is the one written.
    const auto follow = [&](const QString& filter) {
        // A filter not in the list gives -1, which is clamped to the first type. A type with no
        // suffixes gives an empty default suffix, so no suffix is added.
        const auto at = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(filter)));
        dialog.setDefaultSuffix(question.types.at(at).suffixes.value(0));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    dialog.selectNameFilter(filters.value(static_cast<qsizetype>(question.selectedType)));
    // Called by hand once so the default suffix matches the starting type before the user touches
    // the filter list.
    follow(dialog.selectedNameFilter());
    // A cancelled or empty answer is the default SaveAnswer: empty path, type 0.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // The type comes from the filter selected when the dialog closed, with the same clamping of -1
    // to 0.
    const auto type = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    return {dialog.selectedFiles().first(), static_cast<std::size_t>(type)};
}

}  // namespace quavix
