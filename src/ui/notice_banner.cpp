/// @brief A line across the window that tells what the user must not miss, without stopping anything.
#include "ui/notice_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quavix {

namespace {

// Error and Refusal each have their own colour, and every other kind gets the third. The selectors
// name the object "noticeBanner", so the style reaches only this frame and the label and button
// inside it.
QString BannerStyle(Prompter::Kind kind) {
    const char* background = kind == Prompter::Kind::Error     ? "#f4b6ae"
                             : kind == Prompter::Kind::Refusal ? "#f6d27a"
                                                               : "#bcd8f2";
    return QString("QFrame#noticeBanner { background-color: %1; border-radius: 3px; }"
                   "QFrame#noticeBanner QLabel, QFrame#noticeBanner QToolButton "
                   "{ background: transparent; color: #1a1a1a; border: none; font-weight: bold; }")
        .arg(background);
}

}  // namespace

// The label has stretch 1, so it takes the spare width and the close button stays at the right
// edge. The banner starts hidden until Show is called.
NoticeBanner::NoticeBanner(QWidget* parent)
    : QFrame(parent), label_(new QLabel(this)), closeButton_(new QToolButton(this)) {
    setObjectName("noticeBanner");
    label_->setObjectName("noticeText");
    label_->setWordWrap(true);
    closeButton_->setObjectName("noticeCloseButton");
    closeButton_->setText("\u2715");
    closeButton_->setToolTip("Close this notice");
    closeButton_->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 4, 4);
    layout->addWidget(label_, 1);
    layout->addWidget(closeButton_);
    connect(closeButton_, &QToolButton::clicked, this, [this] { Dismiss(); });
    hide();
}

// There is no queue: each call replaces the style and text of the notice before it.
void NoticeBanner::Show(Prompter::Kind kind, const QString& text) {
    setStyleSheet(BannerStyle(kind));
    label_->setText(text);
    show();
}

void NoticeBanner::Dismiss() {
    label_->clear();
    hide();
}

// Checks isHidden as well as the label, so a banner hidden by other means reports empty even if
// its label still holds text.
QString NoticeBanner::text() const { return isHidden() ? QString() : label_->text(); }

}  // namespace quavix
