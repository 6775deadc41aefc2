// A prompter that records what the program says and answers from a script. A real prompt runs
// the event loop until the user answers, so timers and queued events run inside it; `whileOpen`
// plays that part: it runs inside every prompt, before the answer (firing the program's timers,
// processing events, pulling a meter out).
#pragma once

#include "support/qt_printers.h"
#include "ui/prompter.h"

#include <QStringList>

#include <deque>
#include <functional>

namespace quavix::testing {

class RecordingPrompter final : public Prompter {
public:
    QStringList messages;        ///< every ShowMessage text, in order
    QStringList questions;       ///< every AskYesNo "title: text"
    std::deque<bool> yesNo;      ///< answers to AskYesNo; No when empty
    std::deque<QString> files;   ///< answers to the file dialogs; cancelled when empty
    std::function<void(const QString&)> onMessage;  ///< what the user does on reading a message
    std::function<void()> whileOpen;                ///< what happens while any prompt is open

    void ShowMessage(const QString& text) override {
        messages << text;
        if (whileOpen) whileOpen();
        if (onMessage) onMessage(text);
    }
    bool AskYesNo(const QString& title, const QString& text) override {
        questions << title + ": " + text;
        if (whileOpen) whileOpen();
        return Take(yesNo, false);
    }
    QString AskOpenFileName(const QString&, const QString&) override {
        if (whileOpen) whileOpen();
        return Take(files, QString());
    }
    QString AskSaveFileName(const QString&, const QString&) override {
        if (whileOpen) whileOpen();
        return Take(files, QString());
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
