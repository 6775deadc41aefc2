/// @brief Buttons that stand for a QAction: the action runs the command and holds its state.
#include "ui/action_binding.h"

#include <QAbstractButton>
#include <QAction>

namespace quavix {

namespace {

void FollowState(QAbstractButton& button, QAction& action) {
    const auto follow = [&button, &action] {
        button.setEnabled(action.isEnabled());
        button.setToolTip(action.toolTip());
    };
    follow();
    QObject::connect(&action, &QAction::changed, &button, follow);
}

}  // namespace

void BindButton(QAbstractButton& button, QAction& action) {
    FollowState(button, action);
    QObject::connect(&button, &QAbstractButton::clicked, &action, &QAction::trigger);
}

void BindCheckBox(QAbstractButton& box, QAction& action) {
    FollowState(box, action);
    box.setChecked(action.isChecked());
    QObject::connect(&box, &QAbstractButton::toggled, &action, &QAction::setChecked);
    QObject::connect(&action, &QAction::toggled, &box, &QAbstractButton::setChecked);
}

}  // namespace quavix
