/// @brief Every question and message the program puts to the user, behind one small interface.
#pragma once

#include "ui/file_types.h"

#include <QString>

#include <vector>

class QWidget;

namespace quavix {

/// What an open dialog offers: its title, the kinds of file it lists and the folder it starts in.
struct OpenQuestion {
    QString title;
    std::vector<FileType> types;
    QString folder;
};

/// What a save dialog offers; `selectedType` is the type it starts with.
struct SaveQuestion {
    QString title;
    std::vector<FileType> types;
    std::size_t selectedType = 0;
    QString folder;
};

/// The name the user gave a save dialog and the type chosen in it; an empty path when cancelled.
struct SaveAnswer {
    QString path;
    std::size_t type = 0;
};

/// Message boxes, questions and file dialogs. The program asks through this interface so that
/// tests can give the answers (and check the texts).
class Prompter {
public:
    /// What a message is: its box carries the information, warning or critical icon.
    enum class Kind { Note, Refusal, Error };

    virtual ~Prompter() = default;
    /// A modal box with an OK button.
    virtual void Tell(Kind kind, const QString& text) = 0;
    void ShowMessage(const QString& text) { Tell(Kind::Note, text); }
    /// Something the program will not do now, and why.
    void ShowRefusal(const QString& text) { Tell(Kind::Refusal, text); }
    /// Something that failed, and what is kept.
    void ShowError(const QString& text) { Tell(Kind::Error, text); }
    /// A box with a title and rich text (links open in the browser): About, the shortcut list.
    virtual void ShowInformation(const QString& title, const QString& richText) = 0;
    /// A modal Yes/No box with a title; true for Yes.
    virtual bool AskYesNo(const QString& title, const QString& text) = 0;
    /// Whether to write over `path`, which exists; true for Replace, false (the default) to keep it.
    virtual bool AskReplace(const QString& path) = 0;
    /// The file chosen to open, or empty when the user cancelled.
    virtual QString AskOpenFile(const OpenQuestion& question) = 0;
    /// The name typed or chosen to save to, as the dialog gives it, and the type chosen.
    virtual SaveAnswer AskSaveFile(const SaveQuestion& question) = 0;
};

/// The real dialogs. Each is parented to the dialog open at the time (a message from within the
/// figure choice is raised above it), else to `parent`: centred on the window and above it.
class DialogPrompter final : public Prompter {
public:
    explicit DialogPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void Tell(Kind kind, const QString& text) override;
    void ShowInformation(const QString& title, const QString& richText) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    bool AskReplace(const QString& path) override;
    QString AskOpenFile(const OpenQuestion& question) override;
    SaveAnswer AskSaveFile(const SaveQuestion& question) override;

private:
    QWidget* Parent() const;

    QWidget* parent_;
};

}  // namespace quavix
