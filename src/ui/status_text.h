/// @brief A line of text that changes often (a count, a state) without asking its layout for room.
#pragma once

#include <QString>
#include <QWidget>

namespace quavix {

/// A QLabel asks its layout for room at every new text, and each QTabWidget above it then repaints
/// its whole page: this line repaints itself alone. It is one line of the font high and takes the
/// width its layout gives it; a text too long is cut at the right with "…".
class StatusText : public QWidget {
public:
    explicit StatusText(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace quavix
