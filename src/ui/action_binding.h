/// @brief Buttons that stand for a QAction: the action runs the command and holds its state.
#pragma once

class QAbstractButton;
class QAction;

namespace quavix {

/// A click on `button` triggers `action`; the button is enabled exactly when the action is and
/// shows its tool tip, so a menu entry and its button can never disagree. The button keeps its
/// own text.
void BindButton(QAbstractButton& button, QAction& action);

/// A check box (or any checkable button) and a checkable action hold one state: ticking either
/// checks the other, and the command follows the action's toggled signal.
void BindCheckBox(QAbstractButton& box, QAction& action);

}  // namespace quavix
