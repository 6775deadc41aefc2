// A prompter that records what the program says and answers from a script. A real prompt runs
// the event loop until the user answers, so timers and queued events run inside it; `whileOpen`
// plays that part: it runs inside every prompt, before the answer (firing the program's timers,
// processing events, pulling a meter out).
#pragma once

#include "support/qstring_printer.h"
#include "ui/prompter.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace quavix::testing {

class RecordingPrompter final : public Prompter {
public:
    QStringList messages;        ///< every message text, in order
    QList<Kind> kinds;           ///< the kind of each message
    QStringList questions;       ///< every AskYesNo "title: text"
    QStringList replaceQuestions;  ///< every path AskReplace asked about
    QStringList informations;    ///< every ShowInformation "title: text"
    std::deque<bool> yesNo;      ///< answers to AskYesNo; No when empty
    std::deque<bool> replace;    ///< answers to AskReplace; keep the file when empty
    std::deque<QString> files;   ///< answers to the file dialogs; cancelled when empty
    std::deque<std::size_t> saveTypes;  ///< the types chosen in save dialogs; the offered one when empty
    std::optional<OpenQuestion> lastOpen;  ///< what the last open dialog offered
    std::optional<SaveQuestion> lastSave;  ///< what the last save dialog offered
    std::function<void(const QString&)> onMessage;  ///< what the user does on reading a message
    std::function<void()> whileOpen;                ///< what happens while any prompt is open

    void Tell(Kind kind, const QString& text) override {
        messages << text;
        kinds << kind;
        if (whileOpen) whileOpen();
        if (onMessage) onMessage(text);
    }
    void ShowInformation(const QString& title, const QString& richText) override {
        informations << title + ": " + richText;
        if (whileOpen) whileOpen();
    }
    bool AskYesNo(const QString& title, const QString& text) override {
        questions << title + ": " + text;
        if (whileOpen) whileOpen();
        return Take(yesNo, false);
    }
    bool AskReplace(const QString& path) override {
        replaceQuestions << path;
        if (whileOpen) whileOpen();
        return Take(replace, false);
    }
    QString AskOpenFile(const OpenQuestion& question) override {
        lastOpen = question;
        if (whileOpen) whileOpen();
        return Take(files, QString());
    }
    SaveAnswer AskSaveFile(const SaveQuestion& question) override {
        lastSave = question;
        if (whileOpen) whileOpen();
        const QString path = Take(files, QString());
        return {path, Take(saveTypes, question.selectedType)};
    }

private:
    template <typename T>
    static T Take(std::deque<T>& answers, T fallback) {
        if (answers.empty()) return fallback;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace quavix::testing
