/// @brief A line across the window that tells what the user must not miss, without stopping anything.
#pragma once

#include "ui/prompter.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace quavix {

/// Hidden until it has something to say; stays until the user closes it or it is replaced. Not a
/// modal box: timers and captures go on while it is shown. Coloured by the kind of notice, with
/// dark text that reads on the light look and on the dark skin alike.
class NoticeBanner : public QFrame {
public:
    explicit NoticeBanner(QWidget* parent = nullptr);

    void Show(Prompter::Kind kind, const QString& text);
    void Dismiss();
    /// The notice shown, empty while hidden.
    QString text() const;

private:
    QLabel* label_;
    QToolButton* closeButton_;
};

}  // namespace quavix
