/// @brief A line of text that changes often (a count, a state) without asking its layout for room.
#include "ui/status_text.h"

#include <QPainter>

namespace quavix {

namespace {

constexpr int kMargin = 2;

}  // namespace

StatusText::StatusText(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(true);  // opaque: what lies behind it is not painted again with it
}

void StatusText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    update();
}

QSize StatusText::sizeHint() const {
    return {fontMetrics().averageCharWidth() * 20, fontMetrics().height() + 2 * kMargin};
}

QSize StatusText::minimumSizeHint() const { return {0, sizeHint().height()}; }

void StatusText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect room = rect().adjusted(kMargin, 0, -kMargin, 0);
    painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text_, Qt::ElideRight, room.width()));
}

}  // namespace quavix
