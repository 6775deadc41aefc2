/// @brief Every question and message the program puts to the user, behind one small interface.
#pragma once

#include <QString>

class QWidget;

namespace quavix {

/// Message boxes, Yes/No questions and file dialogs. The program asks through this interface so
/// that tests can give the answers (and check the texts).
class Prompter {
public:
    virtual ~Prompter() = default;
    /// A plain message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    /// A modal Yes/No box with a title; true for Yes.
    virtual bool AskYesNo(const QString& title, const QString& text) = 0;
    /// The file chosen to open, or empty when the user cancelled.
    virtual QString AskOpenFileName(const QString& title, const QString& filter) = 0;
    /// The file chosen to save to, or empty when the user cancelled.
    virtual QString AskSaveFileName(const QString& title, const QString& filter) = 0;
};

/// The real dialogs, parented to `parent` (which may be null).
class DialogPrompter final : public Prompter {
public:
    explicit DialogPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    QString AskOpenFileName(const QString& title, const QString& filter) override;
    QString AskSaveFileName(const QString& title, const QString& filter) override;

private:
    QWidget* parent_;
};

}  // namespace quavix
